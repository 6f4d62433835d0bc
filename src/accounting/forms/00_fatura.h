#pragma once
// 00_fatura "Fatura İşlemleri": VAT-inclusive invoices for the fee account's student or the
// picked students, by an entered value or by instalments, numbered from the register
// settings and previewed through fatura\fatura3.

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QTableView;
namespace platform::ui {
class AmountEdit;
}
namespace accounting {
class MoneyModel;
}

class Form_00_fatura : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_fatura(QWidget* parent = nullptr);
    void activate() override;
    void compute();
    bool printByValue();         // "Girilen Değere Göre Fatura Yazdır"
    bool printByInstalments();   // "Taksitlere göre Fatura Yazdır"
    void editLayout();           // "yazıcı ayarı"

private:
    bool numberAndPreview();
    void showProposal();
    QLineEdit *date_ = nullptr, *amount_ = nullptr, *net_ = nullptr, *vat_ = nullptr, *gross_ = nullptr, *number_ = nullptr;
    QSpinBox *rate_ = nullptr, *quantity_ = nullptr, *divisor_ = nullptr;
    platform::ui::AmountEdit* price_ = nullptr;
    QComboBox *type_ = nullptr, *product_ = nullptr;
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    qint64 proposed_ = 0;
};
