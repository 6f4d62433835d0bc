#pragma once
// muh_odeme: records one payment against the fee group in force, or changes one recorded
// earlier (ak_pesinyer = its rec_no, the current row of hesap), with the figures before and
// after it; "SMS" hands a confirmation text for a stored payment to the SMS composer.

#include "accounting/payment.h"
#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::ui {
class AmountEdit;
}

class Form_muh_odeme : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_odeme(QWidget* parent = nullptr);

    // The save button: true when the payment was stored (the form then closes).
    bool save();
    // The "SMS" button.
    void sendMessage();
    const accounting::PaymentFigures& figures() const { return figures_; }

private:
    accounting::PaymentEntry entry() const;
    bool changed() const;
    void showFigures();

    bool change_ = false;
    qint64 key_ = 0;
    accounting::PaymentEntry stored_;
    accounting::PaymentFigures figures_;
    QLineEdit* tarih_ = nullptr;
    platform::ui::AmountEdit* miktar_ = nullptr;
    QComboBox* kind_ = nullptr;
    QComboBox* bank_ = nullptr;
    QLineEdit* belge_ = nullptr;
    QLineEdit* payer_ = nullptr;
    QLineEdit* note_ = nullptr;
    QLineEdit* odenenSonra_ = nullptr;
    QLineEdit* kalanSonra_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* sms_ = nullptr;
};
