#pragma once
// 33_gg_taksit "ÜCRET TAKSİTLENDİRME": instalments of a ledger booking, each saved as a
// transaction of the section, all in one batch.

#include "platform/ui/form.h"

class QLineEdit;
class QSpinBox;
class QTableView;
namespace platform::ui {
class AmountEdit;
}
namespace accounting {
class KeyCombo;
class MoneyModel;
}

class Form_33_gg_taksit : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_33_gg_taksit(QWidget* parent = nullptr);
    void setCount(int count);  // "Taksit Sayısı"
    bool save();               // "Taksitleri Kaydet"

private:
    QSpinBox* count_ = nullptr;
    QLineEdit* first_ = nullptr;
    platform::ui::AmountEdit* amount_ = nullptr;
    accounting::KeyCombo* bank_ = nullptr;
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};
