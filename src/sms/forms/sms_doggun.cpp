/*
 * Lists birthdays, lets the five greetings be edited and sends them to the ticked kinds of people.
 * The checkboxes, texts and counts are parallel arrays indexed 0 to 4, while the greeting
 * functions number the same kinds 1 to 5. The greetings and the birthday list are loaded before
 * any widget reads them. The editing_ flag makes one button switch between starting an edit and
 * storing it, and both storing and cancelling leave through cancelEdit. Sending returns the list
 * to today's birthdays before it builds the batch.
 */
#include "sms/forms/sms_doggun.h"

#include "core/globals.h"
#include "core/sms.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "sms/birthdays.h"
#include "sms/common.h"
#include "sms/forms/sms_widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace sms::forms {

Form_sms_doggun::Form_sms_doggun(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sms_doggun"));
    // Read once and reused, so the caption, the first list and the counts agree even if midnight
    // passes while the form opens.
    const QDate day = sms::today();
    const QString caption = birthdayCaption(day);
    setWindowTitle(caption.trimmed());
    readGreetings();
    loadBirthdays();
    // Brings the list to the state that the ticked today_ button stands for. That button is ticked
    // before its signal is connected, so nothing else would do it.
    showToday(true, day);

    auto* top = new QVBoxLayout(this);
    top->addWidget(captionLabel(this, caption));
    model_ = new platform::ui::ResultSetModel(this);
    model_->setResultSet(&platform::cursor(kBirthdays), {{QStringLiteral("dogtar"), QStringLiteral("Doğum Tarihi")},
                                                          {QStringLiteral("adsoyad"), QStringLiteral("Adı Soyadı")},
                                                          {QStringLiteral("telefon"), QStringLiteral("Telefon No")},
                                                          {QStringLiteral("yakinlik"), QStringLiteral("Yakınlık")},
                                                          {QStringLiteral("ogrenci"), QStringLiteral("Öğrenci Adı Soyadı")},
                                                          {QStringLiteral("sinif"), QStringLiteral("Sınıfı")},
                                                          {QStringLiteral("no"), QStringLiteral("No")},
                                                          {QStringLiteral("smsid1"), QStringLiteral("SMS Sonuç")}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    top->addWidget(grid_, 1);

    auto* which = new QHBoxLayout;
    top->addLayout(which);
    today_ = new QRadioButton(QStringLiteral("Bu Gün Doğanlar"), this);
    today_->setObjectName(QStringLiteral("bugun"));
    auto* every = new QRadioButton(QStringLiteral("Tüm Liste"), this);
    every->setObjectName(QStringLiteral("tumListe"));
    today_->setChecked(true);
    which->addWidget(today_);
    which->addWidget(every);
    which->addStretch(1);

    auto* greetings = new QGridLayout;
    top->addLayout(greetings);
    const std::array<int, 5> counts = todayCounts(day);
    // The order must follow the kind numbers, as the index ties a name to its greeting: index 2 is
    // "baba", filled from greeting(3), with the boxes metin3 and sayi3.
    static const char* const names[] = {"ogrenci", "anne", "baba", "veli", "ogretmen"};
    for (int i = 0; i < 5; ++i) {
        kinds_[size_t(i)] = new QCheckBox(greetingCaption(i + 1), this);
        kinds_[size_t(i)]->setObjectName(QLatin1String(names[i]));
        kinds_[size_t(i)]->setChecked(true);
        texts_[size_t(i)] = new QLineEdit(greeting(i + 1), this);
        texts_[size_t(i)]->setObjectName(QStringLiteral("metin%1").arg(i + 1));
        platform::ui::limitTyping(texts_[size_t(i)], 150);
        // Locked until editOrStore opens all five for editing.
        texts_[size_t(i)]->setReadOnly(true);
        texts_[size_t(i)]->setCursorPosition(0);
        counts_[size_t(i)] = platform::ui::displayField(this, QStringLiteral("sayi%1").arg(i + 1));
        counts_[size_t(i)]->setText(QString::number(counts[size_t(i)]));
        counts_[size_t(i)]->setMaximumWidth(counts_[size_t(i)]->fontMetrics().averageCharWidth() * 6);
        greetings->addWidget(kinds_[size_t(i)], i, 0);
        greetings->addWidget(texts_[size_t(i)], i, 1);
        greetings->addWidget(counts_[size_t(i)], i, 2);
        // Copied to locals so that the lambda captures the two pointers by value; the loop index
        // is gone when the box is toggled. Unticking hides the greeting and its count but leaves
        // the checkbox, so the kind can be ticked again.
        QLineEdit* text = texts_[size_t(i)];
        QLineEdit* count = counts_[size_t(i)];
        connect(kinds_[size_t(i)], &QCheckBox::toggled, this, [text, count](bool on) {
            text->setVisible(on);
            count->setVisible(on);
        });
    }
    greetings->setColumnStretch(1, 1);

    auto* bottom = new QHBoxLayout;
    top->addLayout(bottom);
    edit_ = platform::ui::plainButton(this, QStringLiteral("SMS metnini düzenle"), QStringLiteral("duzenle"));
    cancel_ = platform::ui::plainButton(this, QStringLiteral("İptal"), QStringLiteral("iptal"));
    cancel_->hide();
    auto* sendButton = platform::ui::plainButton(this, QStringLiteral("SMS GÖNDER"), QStringLiteral("gonder"));
    bottom->addWidget(edit_);
    bottom->addWidget(cancel_);
    bottom->addStretch(1);
    bottom->addWidget(sendButton);
    auto* close = makeCloseButton();
    bottom->addWidget(close);

    // The list holds 17 widgets, 3 before the greetings, 10 for them and 4 after, and the loop
    // links neighbours with 16 calls. A new control only needs its place in the list.
    QList<QWidget*> order{grid_, today_, every};
    for (int i = 0; i < 5; ++i) order << kinds_[size_t(i)] << texts_[size_t(i)];
    order << edit_ << cancel_ << sendButton << close;
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // One connection serves both radio buttons: they exclude each other, so choosing the full list
    // switches today_ off and calls showList(false).
    connect(today_, &QRadioButton::toggled, this, [this](bool on) { showList(on); });
    connect(edit_, &QPushButton::clicked, this, [this] { editOrStore(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelEdit(); });
    connect(sendButton, &QPushButton::clicked, this, [this] { send(); });

    fitToGrid(this, grid_);
    platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

void Form_sms_doggun::showList(bool todayOnly)
{
    // The date is read anew, so switching lists after midnight uses the new day. The model must be
    // refreshed before the grid is synced, or the grid would look for the current row among the
    // old ones.
    showToday(todayOnly, sms::today());
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

void Form_sms_doggun::editOrStore()
{
    // The first click only unlocks the boxes and renames the button; the next one falls through to
    // the storing below.
    if (!editing_) {
        editing_ = true;
        for (QLineEdit* t : texts_) t->setReadOnly(false);
        edit_->setText(QStringLiteral("Kaydet"));
        cancel_->show();
        texts_[0]->setFocus();
        return;
    }
    std::array<QString, 5> texts;
    for (int i = 0; i < 5; ++i) texts[size_t(i)] = texts_[size_t(i)]->text();
    // All five texts are handed over, changed or not, and each caption that comes back gets its
    // own notice. A failure doesn't keep the edit open: cancelEdit follows in any case.
    for (const QString& caption : storeGreetings(texts)) platform::ui::notice(this, kStoreFailed + caption, 3);
    cancelEdit();
}

void Form_sms_doggun::cancelEdit()
{
    editing_ = false;
    for (int i = 0; i < 5; ++i) {
        // Reloading from greeting drops whatever was typed. After a store this same step shows the
        // values now in force, so it must come after storeGreetings.
        texts_[size_t(i)]->setText(greeting(i + 1));
        texts_[size_t(i)]->setCursorPosition(0);
        texts_[size_t(i)]->setReadOnly(true);
    }
    edit_->setText(QStringLiteral("SMS metnini düzenle"));
    cancel_->hide();
}

void Form_sms_doggun::send()
{
    std::array<bool, 5> ticked{};
    for (int i = 0; i < 5; ++i) ticked[size_t(i)] = kinds_[size_t(i)]->isChecked();
    const QDate day = sms::today();
    {
        // Ticking today_ from the full list would emit toggled and run showList; the blocker keeps
        // this to a change of the button. It ends with the braces, so later clicks work as usual.
        const QSignalBlocker block(today_);
        today_->setChecked(true);
    }
    // Only the ticks and the date are handed over, so text still being edited is not passed to the
    // batch.
    const BirthdayBatch b = birthdayBatch(ticked, day);
    // Placed ahead of the early returns, so the grid is up to date even when nothing gets sent.
    model_->refresh();
    // Tested before the row count, so a batch that failed to open is reported as a connection
    // problem and not as a missing number.
    if (!b.opened) {
        platform::ui::notice(this, kNoConnection);
        return;
    }
    if (b.rows == 0) {
        brief(this, kNoNumber);
        return;
    }
    if (platform::ui::ask(this, QStringLiteral("SMS GÖNDERİMİ"), kConfirm, platform::ui::Buttons::OkCancel) ==
        platform::ui::Answer::Ok)
        opf::smsGonder();
    // Reached after a refusal as well as after a send: the list goes back to its first row, and
    // the grid is redrawn before it follows the cursor.
    platform::cursor(kBirthdays).goFirst();
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

namespace {
// Makes the form available under its name before any code asks for it by that name at run time.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("sms_doggun"), [](QWidget* p) { return new Form_sms_doggun(p); });
}

}  // namespace sms::forms
