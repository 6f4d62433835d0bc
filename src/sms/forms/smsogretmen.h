#pragma once
// smsogretmen: one typed text to the ticked teachers of the institution and season.

#include "platform/ui/form.h"

class QPlainTextEdit;
class QTableView;

namespace sms::forms {

class TickModel;

class Form_smsogretmen : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_smsogretmen(QWidget* parent = nullptr);
    void send();

private:
    QTableView* grid_ = nullptr;
    TickModel* model_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace sms::forms
