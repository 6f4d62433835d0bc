/*
 * Makes the shared input widgets and puts two gates in front of a send. A batch goes through
 * refused first, which explains a failed check, and then through confirmSend, which asks the user.
 * Both only report the outcome, so the calling form does the sending.
 */
#include "sms/forms/free_sms_fields.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using core::g;

namespace sms::forms {

QPlainTextEdit* textBox(QWidget* parent, const char* name, int lines)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setTabChangesFocus(true);
    // Font height times lines, plus 12 pixels: a 16-pixel font and 4 lines give 76.
    t->setMinimumHeight(t->fontMetrics().height() * lines + 12);
    return t;
}

QLineEdit* senderTitle(QWidget* parent)
{
    auto* f = platform::ui::displayField(parent, QStringLiteral("aktifBaslik"));
    f->setText(g().msbaslik.toString().trimmed());
    return f;
}

bool confirmSend(QWidget* parent, int rows, const QString& title)
{
    if (rows == 0) {
        brief(parent, kNoNumber);
        return false;
    }
    return platform::ui::ask(parent, title, kConfirm, platform::ui::Buttons::OkCancel) == platform::ui::Answer::Ok;
}

bool refused(QWidget* parent, FreeCheck check)
{
    if (check == FreeCheck::NoConnection) platform::ui::notice(parent, kNoConnection);
    else if (check == FreeCheck::NoText) platform::ui::notice(parent, kNoText);
    // Only Ok passes; a value without a notice above still refuses.
    return check != FreeCheck::Ok;
}

MessageField::MessageField(QWidget* parent, QPlainTextEdit* text, QLineEdit* count) : QObject(parent)
{
    connect(text, &QPlainTextEdit::textChanged, this,
            [text, count] { count->setText(QString::number(text->toPlainText().trimmed().size())); });
    // textChanged fires only on a later edit, so the starting zero is set by hand.
    count->setText(QStringLiteral("0"));
}

}  // namespace sms::forms
