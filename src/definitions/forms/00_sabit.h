#pragma once
// Institution constants: address, student numbering, next invoice number, start date of the
// attendance report, the SMS sender title in force with the remaining balance, and the SMS
// account (behind the installation's access code).

#include "definitions/constants.h"
#include "platform/ui/form.h"

#include <QList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace definitions::forms {

class DateField;

class Form_00_sabit : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_sabit(QWidget* parent = nullptr);

    const Constants& constants() const { return k_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveAddress();
    void saveNumbering();
    void saveInvoice();
    void changeDate();
    void saveDate();
    void titleChosen();
    void saveTitle();
    void saveAccount(int box);
    void showNumberBox();

    Constants k_;
    QLineEdit* address_;
    QRadioButton* manual_;
    QRadioButton* automatic_;
    QLabel* nextNoLabel_;
    QLineEdit* nextNo_;
    QSpinBox* invoice_;
    DateField* date_;
    QGroupBox* titleSection_;
    QButtonGroup* titles_;
    QList<QRadioButton*> titleOptions_;
    QLineEdit* currentTitle_;
    QPushButton* titleChange_;
    QLineEdit* balance_;
    QList<QLineEdit*> account_;         // user, password, title 1, title 2
    QList<QPushButton*> accountChange_;
    QList<QString> onEntry_;
    QLineEdit* accessCode_;
};

}  // namespace definitions::forms
