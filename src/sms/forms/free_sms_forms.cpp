/*
 * Collects a text for ticked teachers or for typed numbers and sends it as one batch. Each form's
 * send hands its input to a batch builder, lets refused explain a failed check, asks through
 * confirmSend and only then calls opf::smsGonder. The teacher form works on the kOgretmenm cursor
 * through its tick model, while the other form passes its boxes on as plain text. Both are created
 * by name through the registrations at the end.
 */
#include "sms/forms/free_sms_forms.h"

#include "core/globals.h"
#include "core/sms.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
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

namespace {

QPlainTextEdit* textBox(QWidget* parent, const char* name, int lines)
{
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QLatin1String(name));
    t->setTabChangesFocus(true);
    // This is a minimum, so a layout may still stretch the box; 8 lines of a 16-pixel font ask for
    // at least 140 pixels.
    t->setMinimumHeight(t->fontMetrics().height() * lines + 12);
    return t;
}

// "AKTİF BAŞLIK": the sender title in force, shown only.
QLineEdit* senderTitle(QWidget* parent)
{
    auto* f = platform::ui::displayField(parent, QStringLiteral("aktifBaslik"));
    f->setText(g().msbaslik.toString().trimmed());
    return f;
}

// Whether the batch may go: an empty one says so; the answer to the confirmation.
bool confirmSend(QWidget* parent, int rows, const QString& title)
{
    // Zero rows end here, so the user is never asked to confirm a send that has nobody to go to.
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
    // The result depends on Ok alone, not on whether a notice was shown, so a new FreeCheck value
    // would refuse silently until it gets its own branch above.
    return check != FreeCheck::Ok;
}

}  // namespace

MessageField::MessageField(QWidget* parent, QPlainTextEdit* text, QLineEdit* count) : QObject(parent)
{
    // Spaces and line breaks at both ends don't count, so "  Merhaba " shows 7. QString::size
    // counts UTF-16 units, which makes a character outside the basic plane, such as most emoji,
    // count as 2.
    connect(text, &QPlainTextEdit::textChanged, this,
            [text, count] { count->setText(QString::number(text->toPlainText().trimmed().size())); });
    count->setText(QStringLiteral("0"));
}

Form_smsogretmen::Form_smsogretmen(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("smsogretmen"));
    setWindowTitle(QStringLiteral("Öğretmen SMS "));
    // Loaded before the model is bound to the kOgretmenm cursor further down, so the grid starts
    // on the filled list.
    loadTeacherList();

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, QStringLiteral("Öğretmen SMS ")));
    model_ = new TickModel(QStringLiteral("secim"), this);
    model_->setResultSet(&platform::cursor(kOgretmenm),
                         {{QStringLiteral("secim"), QStringLiteral("Seçim"), 0, Qt::AlignCenter, true},
                          {QStringLiteral("ADiSOYADi"), QStringLiteral("Öğretmen Adı Soyadı"), 0, Qt::AlignLeft | Qt::AlignVCenter, true},
                          {QStringLiteral("brans"), QStringLiteral("Branş"), 0, Qt::AlignLeft | Qt::AlignVCenter, true},
                          {QStringLiteral("ogrtel1"), QStringLiteral("Telefon No"), 0, Qt::AlignLeft | Qt::AlignVCenter, true}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    // Typing, a double click or the edit key opens a cell, but only where the model's flags allow
    // editing.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    top->addWidget(grid_, 1);

    auto* ticks = new QHBoxLayout;
    top->addLayout(ticks);
    auto* allOn = platform::ui::plainButton(this, QStringLiteral("Tümü işaretli"), QStringLiteral("tumuIsaretli"));
    auto* allOff = platform::ui::plainButton(this, QStringLiteral("Tümü işaretsiz"), QStringLiteral("tumuIsaretsiz"));
    ticks->addWidget(allOn);
    ticks->addWidget(allOff);
    ticks->addStretch(1);

    auto* form = new QFormLayout;
    top->addLayout(form);
    text_ = textBox(this, "mesaj", 4);
    auto* count = platform::ui::displayField(this, QStringLiteral("sayac"));
    // No pointer is kept because the form, as QObject parent, owns the object. Its connection
    // lasts as long as it does, so it must not be made a local variable.
    new MessageField(this, text_, count);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(text_, 1);
    textRow->addWidget(count);
    form->addRow(QStringLiteral("Mesaj Metni"), textRow);
    form->addRow(QStringLiteral("AKTİF BAŞLIK"), senderTitle(this));

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    bottom->addStretch(1);
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS Gönder"), QStringLiteral("gonder"));
    bottom->addWidget(sendButton);
    auto* close = makeCloseButton();
    bottom->addWidget(close);

    // Each call puts the second widget right after the first, so the pairs have to run in chain
    // order; a new control needs both the pair before it and the pair after it changed.
    setTabOrder(grid_, allOn);
    setTabOrder(allOn, allOff);
    setTabOrder(allOff, text_);
    setTabOrder(text_, sendButton);
    setTabOrder(sendButton, close);

    // tickAllTeachers gets no model, so the refresh is what makes the grid show the new ticks. The
    // connections below copy this lambda, since the local one ends with the constructor.
    auto tickAll = [this](bool on) {
        tickAllTeachers(on);
        model_->refresh();
    };
    connect(allOn, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(allOff, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });

    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

void Form_smsogretmen::send()
{
    // The builder runs first because smsGonder is given no batch; here only the check and the row
    // count are looked at. The form stays open whatever the outcome.
    const FreeBatch b = teacherBatch(text_->toPlainText());
    if (refused(this, b.check)) return;
    if (confirmSend(this, b.rows, QStringLiteral("ÖĞRETMEN SMS GÖNDERİMİ"))) opf::smsGonder();
}

Form_smsserbest::Form_smsserbest(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("smsserbest"));
    setWindowTitle(QStringLiteral("Serbest SMS "));
    // This replaces the shared mesajkim, which the composer reads as its batch kind, so a value
    // set earlier is gone once this form opens.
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

    // The size hint counts only above the floor of 560 by 480: a hint of 400 by 600 opens at 560
    // by 600.
    resize(std::max(sizeHint().width(), 560), std::max(sizeHint().height(), 480));
    // Asked once, while the form is being built, so the constructor waits for the answer and the
    // figure stays the same after a send.
    balance->setText(opf::bakiyesor());
    numbers_->setFocus();
}

void Form_smsserbest::send()
{
    // Both boxes are passed untrimmed and unsplit; turning the typed numbers into rows is left to
    // typedBatch.
    const FreeBatch b = typedBatch(numbers_->toPlainText(), text_->toPlainText());
    if (refused(this, b.check)) return;
    if (confirmSend(this, b.rows, QStringLiteral("SMS GÖNDERİMİ"))) opf::smsGonder();
}

namespace {
// The initialiser runs for its side effect when the program's static objects are set up. Because
// of the &&, smsserbest is registered only if registering smsogretmen returned true.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("smsogretmen"), [](QWidget* p) { return new Form_smsogretmen(p); }) &&
    platform::ui::registerForm(QStringLiteral("smsserbest"), [](QWidget* p) { return new Form_smsserbest(p); });
}

}  // namespace sms::forms
