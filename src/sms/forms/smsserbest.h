#pragma once
// smsserbest: one typed text to mobile numbers typed one a line.

#include "platform/ui/form.h"

class QPlainTextEdit;

namespace sms::forms {

class Form_smsserbest : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_smsserbest(QWidget* parent = nullptr);
    void send();

private:
    QPlainTextEdit* numbers_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace sms::forms
