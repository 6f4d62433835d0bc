#pragma once
// What smsogretmen and smsserbest share: the message box with its live count of the trimmed
// text, the sender title in force, and the checks and confirmation before a send.

#include "sms/free_sms.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace sms::forms {

class MessageField : public QObject {
    Q_OBJECT
public:
    MessageField(QWidget* parent, QPlainTextEdit* text, QLineEdit* count);
};

// A multi-line box where Tab moves on, `lines` lines high.
QPlainTextEdit* textBox(QWidget* parent, const char* name, int lines);
// "AKTİF BAŞLIK": the sender title in force, shown only.
QLineEdit* senderTitle(QWidget* parent);
// A refused batch says why; true when refused.
bool refused(QWidget* parent, FreeCheck check);
// An empty batch says so; otherwise the answer to the confirmation titled `title`.
bool confirmSend(QWidget* parent, int rows, const QString& title);

}  // namespace sms::forms
