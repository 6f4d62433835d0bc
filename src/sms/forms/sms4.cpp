/*
 * Shows the messages built for the caller's list and exports them or sends them as a batch.
 * Opening runs openComposer first, which fills the message list and the shared prefix and suffix
 * that the widgets then read. A change of row and a stored prefix or suffix both end in redraw,
 * which composes the current message again. Sending builds cur_mesaj34 afresh from the recipient
 * boxes and the chosen scope, then either exports it or asks and sends.
 */
#include "sms/forms/sms4.h"

#include "core/globals.h"
#include "core/sms.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"
#include "sms/common.h"
#include "sms/composer.h"
#include "sms/forms/sms_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

Form_sms4::Form_sms4(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms4"));
    setEscCloses(true);
    // A blank baslik makes the window title fall back to "SMS", while the label inside the form
    // gets the empty caption as it is.
    const QString caption = g().baslik.toString().trimmed();
    setWindowTitle(caption.isEmpty() ? QStringLiteral("SMS") : caption);

    // Has to come before the kMesaj33 cursor, mesajbas and mesajson are used below. The error text
    // is held back until the form is laid out, then shown as a warning.
    const QString settingsError = openComposer();

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, caption));

    platform::ResultSet& list = platform::cursor(kMesaj33);
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&list);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* middle = new QGridLayout;
    top->addLayout(middle);
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("onizleme"));
    preview_->setReadOnly(true);
    preview_->setFocusPolicy(Qt::NoFocus);
    // A maximum of five text lines, so the extra height goes to the grid, which has the stretch;
    // longer messages scroll.
    preview_->setMaximumHeight(preview_->fontMetrics().height() * 5);
    count_ = platform::ui::displayField(this, QStringLiteral("sayac"));
    count_->setMaximumWidth(count_->fontMetrics().averageCharWidth() * 8);
    middle->addWidget(preview_, 0, 0, 1, 3);
    middle->addWidget(count_, 0, 3);

    prefix_ = new QLineEdit(g().mesajbas, this);
    prefix_->setObjectName(QStringLiteral("mesajbas"));
    platform::ui::limitTyping(prefix_, 100);
    prefix_->setCursorPosition(0);
    auto* storePrefix = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydetBas"));
    suffix_ = new QLineEdit(g().mesajson, this);
    suffix_->setObjectName(QStringLiteral("mesajson"));
    platform::ui::limitTyping(suffix_, 100);
    suffix_->setCursorPosition(0);
    auto* storeSuffix = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydetSon"));
    auto* prefixLabel = new QLabel(QStringLiteral("SMS başına ekle"), this);
    prefixLabel->setBuddy(prefix_);
    auto* suffixLabel = new QLabel(QStringLiteral("SMS sonuna ekle"), this);
    suffixLabel->setBuddy(suffix_);
    middle->addWidget(prefixLabel, 1, 0);
    middle->addWidget(prefix_, 1, 1, 1, 2);
    middle->addWidget(storePrefix, 1, 3);
    middle->addWidget(suffixLabel, 2, 0);
    middle->addWidget(suffix_, 2, 1, 1, 2);
    middle->addWidget(storeSuffix, 2, 3);
    middle->setColumnStretch(1, 1);

    auto* choices = new QHBoxLayout;
    top->addLayout(choices);
    auto* whoBox = new QGroupBox(QStringLiteral("Alıcılar"), this);
    auto* who = new QHBoxLayout(whoBox);
    own_ = new QCheckBox(QStringLiteral("Öğrenci"), whoBox);
    guardian_ = new QCheckBox(QStringLiteral("Veli"), whoBox);
    mother_ = new QCheckBox(QStringLiteral("Anne"), whoBox);
    father_ = new QCheckBox(QStringLiteral("Baba"), whoBox);
    own_->setObjectName(QStringLiteral("ogrenci"));
    guardian_->setObjectName(QStringLiteral("veli"));
    mother_->setObjectName(QStringLiteral("anne"));
    father_->setObjectName(QStringLiteral("baba"));
    // These two ticks match the defaults of Recipients, but send overwrites all four fields from
    // the boxes, so the boxes decide.
    own_->setChecked(true);
    guardian_->setChecked(true);
    for (QCheckBox* c : {own_, guardian_, mother_, father_}) who->addWidget(c);
    choices->addWidget(whoBox);
    auto* scopeBox = new QGroupBox(QStringLiteral("Kayıtlar"), this);
    auto* scope = new QHBoxLayout(scopeBox);
    all_ = new QRadioButton(QStringLiteral("Tüm Kayıtlar"), scopeBox);
    all_->setObjectName(QStringLiteral("tumu"));
    // Not kept as a member: the two radio buttons share a parent and exclude each other, so all_
    // being off already means the current row only.
    auto* current = new QRadioButton(QStringLiteral("Yalnızca seçili kayıt"), scopeBox);
    current->setObjectName(QStringLiteral("secili"));
    all_->setChecked(true);
    scope->addWidget(all_);
    scope->addWidget(current);
    choices->addWidget(scopeBox);
    excel_ = new QCheckBox(QStringLiteral("Excel"), this);
    excel_->setObjectName(QStringLiteral("excel"));
    choices->addWidget(excel_);
    choices->addStretch(1);

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    auto* sender = platform::ui::displayField(this, QStringLiteral("gonderenBaslik"));
    sender->setText(g().msbaslik.toString().trimmed());
    auto* balance = platform::ui::displayField(this, QStringLiteral("bakiye"));
    bottom->addWidget(new QLabel(QStringLiteral("Başlık"), this));
    bottom->addWidget(sender);
    bottom->addWidget(new QLabel(QStringLiteral("Kalan Bakiye"), this));
    bottom->addWidget(balance, 1);
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS gönder"), QStringLiteral("gonder"));
    bottom->addWidget(sendButton);
    auto* close = makeCloseButton();
    bottom->addWidget(close);

    setTabOrder(grid_, prefix_);
    setTabOrder(prefix_, storePrefix);
    setTabOrder(storePrefix, suffix_);
    setTabOrder(suffix_, storeSuffix);
    setTabOrder(storeSuffix, own_);
    setTabOrder(own_, guardian_);
    setTabOrder(guardian_, mother_);
    setTabOrder(mother_, father_);
    setTabOrder(father_, all_);
    setTabOrder(all_, current);
    setTabOrder(current, excel_);
    setTabOrder(excel_, sendButton);
    setTabOrder(sendButton, close);

    connect(storePrefix, &QPushButton::clicked, this, [this] { store(true); });
    connect(storeSuffix, &QPushButton::clicked, this, [this] { store(false); });
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });
    // Connected after setupGrid because a view gets a new selection model when its model is set; a
    // connection made earlier would stay on the old one and the preview would stop following the
    // row.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { redraw(); });

    fitToGrid(this, grid_);
    if (!settingsError.isEmpty()) platform::ui::warn(this, kSettingsError, settingsError);
    balance->setText(opf::bakiyesor());
    // The cursor moves first, the grid then follows it, and redraw reads the cursor. The direct
    // redraw fills the preview even if syncing the grid reports no change of row.
    list.goFirst();
    platform::ui::syncCurrent(grid_, model_);
    redraw();
    grid_->setFocus();
}

// Returns the text on show without composing it again, so it is as fresh as the last redraw.
QString Form_sms4::preview() const { return preview_->toPlainText(); }

void Form_sms4::redraw()
{
    const platform::ResultSet& list = platform::cursor(kMesaj33);
    // Without a current row, as in an empty list, the preview is blank and the count 0. Otherwise
    // the count covers the whole composed text, prefix and suffix included. The boxes' contents
    // are not passed in, so typing there shows no effect before it is stored.
    const QString text = list.hasCurrent() ? composedText(list, list.current()) : QString();
    preview_->setPlainText(text);
    count_->setText(QString::number(text.size()));
}

void Form_sms4::store(bool prefix)
{
    QLineEdit* box = prefix ? prefix_ : suffix_;
    // The outcomes treat the boxes differently: Cleared empties both, Failed empties only the one
    // being stored, and NoRow leaves the typed text for another try. Stored reloads the box from
    // the shared value, so it shows what was kept rather than what was typed.
    switch (storeText(prefix, box->text())) {
    case StoreResult::Cleared:
        prefix_->clear();
        suffix_->clear();
        break;
    case StoreResult::NoRow: platform::ui::notice(this, kNoSettingsRow); break;
    case StoreResult::Stored: box->setText(prefix ? g().mesajbas : g().mesajson); break;
    case StoreResult::Failed:
        box->clear();
        platform::ui::warn(this, kSettingsError, g().hata);
        break;
    }
    // Runs after every outcome, since the shared prefix or suffix may have changed even when
    // storing failed.
    redraw();
}

void Form_sms4::send()
{
    Recipients to;
    to.own = own_->isChecked();
    to.guardian = guardian_->isChecked();
    to.mother = mother_->isChecked();
    to.father = father_->isChecked();
    // Built again on each click, so changed ticks, scope or current row take effect in the next
    // send.
    const BatchResult r = buildBatch(to, all_->isChecked());
    // Tested before the counts, because a batch that could not be opened may also hold zero rows
    // and would otherwise be reported as having no number.
    if (!r.opened) {
        platform::ui::notice(this, kNoConnection);
        return;
    }
    // Removed numbers are reported even if nothing is left: 3 invalid numbers and 0 rows give two
    // messages, first the removals and then the missing number.
    if (r.invalid > 0) brief(this, invalidNotice(r.invalid));
    if (r.rows == 0) {
        brief(this, kNoNumber);
        return;
    }
    const platform::ResultSet& batch = platform::cursor(QStringLiteral("cur_mesaj34"));
    // Export takes the same batch a send would use, but skips the confirmation and leaves the form
    // open.
    if (excel_->isChecked()) {
        platform::ui::exportSheet(this, batch);
        return;
    }
    if (platform::ui::ask(this, QStringLiteral("SMS GÖNDERİMİ"), kConfirm, platform::ui::Buttons::OkCancel) !=
        platform::ui::Answer::Ok)
        return;
    // A send the gateway never took keeps the composer open, so the batch can go again.
    if (opf::sendBatch().sent) accept();
}

namespace {
// Registered while static objects are set up; the constant exists only to make that call happen,
// hence maybe_unused.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms4"), [](QWidget* p) { return new Form_sms4(p); });
}

}  // namespace sms::forms
