#pragma once
// smsogretmen: one typed text to the ticked teachers of the institution and season.

#include "platform/ui/form.h"

class QPlainTextEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {


class Form_smsogretmen : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_smsogretmen(QWidget* parent = nullptr);
    void send();

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace sms::forms
