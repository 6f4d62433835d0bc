#pragma once
// 33_gg_islem_yeni: one ledger transaction of the section in force, new or changed, with the
// entry screen's filters fixing its headings and account.

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
namespace platform::ui {
class AmountEdit;
}
namespace accounting {
class KeyCombo;
}

class Form_33_gg_islem_yeni : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_33_gg_islem_yeni(QWidget* parent = nullptr);
    void chooseMain(int index);
    bool save();  // "Kaydet"; false leaves the form open

private:
    accounting::KeyCombo *ana_ = nullptr, *alt_ = nullptr, *cari_ = nullptr, *banka_ = nullptr;
    QLineEdit *tarih_ = nullptr, *vade_ = nullptr, *belgeno_ = nullptr, *aciklama_ = nullptr;
    platform::ui::AmountEdit *toplam_ = nullptr, *odenen_ = nullptr;
    QComboBox* odeme_ = nullptr;
};
