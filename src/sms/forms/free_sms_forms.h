#pragma once
// smsogretmen (one text to the ticked teachers) and smsserbest (one text to typed numbers).

#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace sms::forms {

class TickModel;

// The message box and its live count of the trimmed text, shared by both screens.
class MessageField : public QObject {
    Q_OBJECT
public:
    MessageField(QWidget* parent, QPlainTextEdit* text, QLineEdit* count);
};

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
