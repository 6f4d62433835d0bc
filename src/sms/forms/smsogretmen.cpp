/*
 * Dialog that sends one typed text to the teachers ticked in a grid. The constructor fills the
 * shared cursor ogretmenm and shows it through a model. Sending reads nothing from the grid:
 * teacherBatch takes the ticks from the cursor, puts its rows in cur_mesaj34 and reports a check
 * and a count. smsGonder runs only after that check and the confirmation.
 */
#include "sms/forms/smsogretmen.h"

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

Form_smsogretmen::Form_smsogretmen(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("smsogretmen"));
    setWindowTitle(QStringLiteral("Öğretmen SMS "));
    // Gives ogretmenm the columns that the model below names, so it must come before setResultSet.
    loadTeacherList();

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, QStringLiteral("Öğretmen SMS ")));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kOgretmenm),
                         {{QStringLiteral("secim"), QStringLiteral("Seçim"), 0, Qt::AlignCenter, true},
                          {QStringLiteral("ADiSOYADi"), QStringLiteral("Öğretmen Adı Soyadı"), 0, Qt::AlignLeft | Qt::AlignVCenter, true},
                          {QStringLiteral("brans"), QStringLiteral("Branş"), 0, Qt::AlignLeft | Qt::AlignVCenter, true},
                          {QStringLiteral("ogrtel1"), QStringLiteral("Telefon No"), 0, Qt::AlignLeft | Qt::AlignVCenter, true}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    // Column 0 is secim, the first entry of the column list above; moving that entry means
    // changing this index.
    platform::ui::makeTickColumn(grid_, model_, 0);
    // Replaces whatever triggers the grid had, so it has to follow setupGrid.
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

    setTabOrder(grid_, allOn);
    setTabOrder(allOn, allOff);
    setTabOrder(allOff, text_);
    setTabOrder(text_, sendButton);
    setTabOrder(sendButton, close);

    auto tickAll = [this](bool on) {
        tickAllTeachers(on);
        // tickAllTeachers writes straight to the cursor without passing through the model, so the
        // model is told to refresh.
        model_->refresh();
    };
    connect(allOn, &QPushButton::clicked, this, [tickAll] { tickAll(true); });
    connect(allOff, &QPushButton::clicked, this, [tickAll] { tickAll(false); });
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });

    // Measures the columns and the form's size hint, so it comes after the model is set and the
    // layouts are filled.
    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

void Form_smsogretmen::send()
{
    // The batch is built anew on each click, from the ticks and the text as they stand then.
    const FreeBatch b = teacherBatch(text_->toPlainText());
    if (refused(this, b.check)) return;
    if (confirmSend(this, b.rows, QStringLiteral("ÖĞRETMEN SMS GÖNDERİMİ"))) opf::smsGonder();
}

namespace {
// Exists for the side effect of its initialiser, which enters the form under its name; the value
// is not read.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("smsogretmen"), [](QWidget* p) { return new Form_smsogretmen(p); });
}

}  // namespace sms::forms
