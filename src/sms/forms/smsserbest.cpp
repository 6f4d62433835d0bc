/*
 * Dialog that sends one typed text to phone numbers typed in a box. The constructor sets mesajkim
 * in the globals, builds the fields and shows the remaining balance. send turns both boxes into
 * rows of cur_mesaj34 through typedBatch, then passes the refusal check and the confirmation
 * before smsGonder.
 */
#include "sms/forms/smsserbest.h"

#include "core/globals.h"
#include "core/sms.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/forms/free_sms_fields.h"
#include "sms/forms/sms_widgets.h"
#include "sms/free_sms.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

Form_smsserbest::Form_smsserbest(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("smsserbest"));
    setWindowTitle(QStringLiteral("Serbest SMS "));
    // The teacher form gets this value from loadTeacherList; no list is loaded here, so it is set
    // directly.
    g().mesajkim = QStringLiteral("*");

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, QStringLiteral("Serbest SMS ")));
    auto* form = new QFormLayout;
    top->addLayout(form, 1);
    numbers_ = textBox(this, "numaralar", 8);
    form->addRow(QStringLiteral("Telefon Numaraları"), numbers_);
    text_ = textBox(this, "mesaj", 4);
    auto* count = platform::ui::displayField(this, QStringLiteral("sayac"));
    new MessageField(this, text_, count);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(text_, 1);
    textRow->addWidget(count);
    form->addRow(QStringLiteral("Mesaj Metni"), textRow);
    form->addRow(QStringLiteral("AKTİF BAŞLIK"), senderTitle(this));
    auto* balance = platform::ui::displayField(this, QStringLiteral("bakiye"));
    form->addRow(QStringLiteral("Kalan Bakiye"), balance);

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    bottom->addStretch(1);
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS Gönder"), QStringLiteral("gonder"));
    bottom->addWidget(sendButton);
    auto* close = makeCloseButton();
    bottom->addWidget(close);
    setTabOrder(numbers_, text_);
    setTabOrder(text_, sendButton);
    setTabOrder(sendButton, close);
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });

    // A lower bound, not a fixed size: a hint of 430 by 510 opens at 560 by 510.
    resize(std::max(sizeHint().width(), 560), std::max(sizeHint().height(), 480));
    // The balance is asked once, while the form is being built, and this form does not ask again
    // after a sending.
    balance->setText(opf::bakiyesor());
    numbers_->setFocus();
}

void Form_smsserbest::send()
{
    // b.rows counts accepted numbers, so it can be lower than the number of lines typed.
    const FreeBatch b = typedBatch(numbers_->toPlainText(), text_->toPlainText());
    if (refused(this, b.check)) return;
    if (confirmSend(this, b.rows, QStringLiteral("SMS GÖNDERİMİ"))) opf::smsGonder();
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("smsserbest"), [](QWidget* p) { return new Form_smsserbest(p); });
}

}  // namespace sms::forms
