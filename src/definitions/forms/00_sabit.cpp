/*
 * Shows the institution's settings in separate sections, each with its own save step that writes
 * through writeSetting(). The constructor closes the open cursors, loads the constants into k_ and
 * builds the sections from that copy; k_.rec10 and k_.rec37 tell which record a setting is written
 * to. Saving the address, or finding it untouched, closes the form, while the other saves report
 * their outcome and leave it open. The sender title and the account boxes offer their change
 * button only once something differs, found by titleChosen() and by eventFilter(). The globals
 * ilktar and sontar carry the report date to and from a separate date form.
 */
#include "definitions/forms/00_sabit.h"

#include "core/dates.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/sms.h"
#include "definitions/forms/date_field.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/entered_text.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace definitions::forms {

namespace {

constexpr int kAccountBoxLength = 12;
constexpr int kAccessCodeLength = 10;
// Stands in the password box in place of the stored password. onEntry_ starts with the same text,
// so a box that is only passed through does not count as changed.
const QString kMaskedPassword = QStringLiteral("*****");

// The object name matters beyond lookup: the background of the title section is set through a
// style selector on its name.
QGroupBox* section(QWidget* parent, const QString& title, const QString& name)
{
    auto* s = new QGroupBox(title, parent);
    s->setObjectName(name);
    return s;
}

// Describes one row of the SMS account section. The name serves the text box and, with _degistir
// added, its button; column is the setting that saveAccount() writes. Captions and messages hold
// Turkish letters and are read as UTF-8, while names and columns are plain ASCII.
struct AccountBox {
    const char* caption;
    const char* column;
    const char* name;
    const char* success;
    const char* failure;
};

// The position in this table is the index used for values, account_, accountChange_ and onEntry_
// alike. Index 1, the password, is treated specially in the constructor, eventFilter() and
// saveAccount(), so moving the rows means changing those places too.
const AccountBox kAccount[4] = {
    {"Kullanıcı Adı", "uu1", "sms_kullanici", "Kullanıcı Değişikliği yapıldı",
     "Sql Bağlantı Hatası - Kullanıcı Değişikliği yapılamadı"},
    {"Şifre", "uu2", "sms_sifre", "Şifre Değişikliği yapıldı", "Sql Bağlantı Hatası - Şifre Değişikliği yapılamadı"},
    {"SMS Başlığı-1", "uu3", "sms_baslik1", "Başlık-1 Değişikliği yapıldı",
     "Sql Bağlantı Hatası - Başlık-1 Değişikliği yapılamadı"},
    {"SMS Başlığı-2", "uu4", "sms_baslik2", "Başlık-2 Değişikliği yapıldı",
     "Sql Bağlantı Hatası - Başlık-2 Değişikliği yapılamadı"},
};

// A button or box that shows up later takes its place in the reading order, so that the focus
// goes on from it to the next field when it hides itself again.
void showInReadingOrder(QWidget* form, QWidget* w, bool on)
{
    // isVisibleTo() tells whether the widget would show once the form does. It therefore also
    // works before the form is on screen, when isVisible() would still be false.
    const bool was = w->isVisibleTo(form);
    w->setVisible(on);
    if (on && !was) platform::ui::orderTabsByReading(form);
}

}  // namespace

Form_00_sabit::Form_00_sabit(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_sabit"));
    setWindowTitle(QStringLiteral("KURUM SABİTLERİ"));
    // The window has no title bar of its own, so the heading label shows the title and the close
    // button at the bottom offers the way out.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // This closes the cursors of other forms as well, so a caller cannot count on a cursor it had
    // open before this form was created. It has to come before loading.
    platform::CursorRegistry::instance().closeAll();
    k_ = loadConstants();
    // A failed read is reported, but the form is still built from what k_ holds.
    if (!k_.readOk) platform::ui::notice(this, g().hata);
    // Preloads the pair of globals used by the date form; changeDate() sets them again from the
    // date then shown.
    g().ilktar = k_.reportStart;
    g().sontar = singleDateMarker();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KURUM SABİTLERİ"), this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    top->addWidget(title);
    auto* columns = new QHBoxLayout;
    top->addLayout(columns);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    // 1. Institution.
    {
        auto* s = section(this, QStringLiteral("KURUM BİLGİLERİ"), QStringLiteral("kurum"));
        auto* form = new QFormLayout(s);
        // Shown whole: the width of the box limits nothing here.
        auto* name = new QLineEdit(g().ak_kurum, s);
        name->setObjectName(QStringLiteral("kurum_adi"));
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        form->addRow(QStringLiteral("Kurum Adı"), name);
        // The stored address, blanks and all: saved untouched, nothing changes.
        address_ = new QLineEdit(k_.rec10 != 0 ? k_.address : g().ak_kurumadres, s);
        address_->setObjectName(QStringLiteral("adres"));
        platform::ui::limitTyping(address_, 50);
        form->addRow(QStringLiteral("Adres Bilgisi"), address_);
        auto* save = platform::ui::plainButton(s, QStringLiteral("Kaydet"), QStringLiteral("adres_kaydet"));
        form->addRow(QString(), save);
        connect(save, &QPushButton::clicked, this, [this] { saveAddress(); });
        left->addWidget(s);
    }
    // 2. Student numbering.
    {
        auto* s = section(this, QStringLiteral("ÖĞRENCİ NO"), QStringLiteral("ogrenci_no"));
        auto* form = new QFormLayout(s);
        auto* options = new QHBoxLayout;
        manual_ = new QRadioButton(QStringLiteral("Manuel"), s);
        manual_->setObjectName(QStringLiteral("manuel"));
        automatic_ = new QRadioButton(QStringLiteral("Otomatik"), s);
        automatic_->setObjectName(QStringLiteral("otomatik"));
        auto* group = new QButtonGroup(s);
        group->addButton(manual_);
        group->addButton(automatic_);
        options->addWidget(manual_);
        options->addWidget(automatic_);
        form->addRow(QStringLiteral("Öğrenci Numaralandırma"), options);
        nextNo_ = new QLineEdit(s);
        nextNo_->setObjectName(QStringLiteral("siradaki_ogrenci_no"));
        platform::ui::limitTyping(nextNo_, 10);
        // Only digits pass, ten at most, and an empty box is allowed. The largest entry,
        // 9999999999, fits a qint64, so the conversion in saveNumbering() cannot overflow.
        nextNo_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), nextNo_));
        nextNoLabel_ = new QLabel(QStringLiteral("Sıradaki Öğrenci No"), s);
        form->addRow(nextNoLabel_, nextNo_);
        auto* save = platform::ui::plainButton(s, QStringLiteral("Kaydet"), QStringLiteral("numara_kaydet"));
        form->addRow(QString(), save);
        (k_.manualNumbering ? manual_ : automatic_)->setChecked(true);
        // With manual numbering the box is left empty, and showNumberBox() hides it.
        if (!k_.manualNumbering) nextNo_->setText(QString::number(k_.nextStudentNo));
        // One connection covers both directions, because the group is exclusive and manual_
        // toggles whenever the choice moves either way. It is made after the first choice was set,
        // so that one raises no call.
        connect(manual_, &QRadioButton::toggled, this, [this] { showNumberBox(); });
        connect(save, &QPushButton::clicked, this, [this] { saveNumbering(); });
        left->addWidget(s);
    }
    // 3. Invoice number.
    {
        auto* s = section(this, QStringLiteral("FATURA NO"), QStringLiteral("fatura_no"));
        auto* form = new QFormLayout(s);
        invoice_ = new QSpinBox(s);
        invoice_->setObjectName(QStringLiteral("siradaki_fatura_no"));
        invoice_->setRange(0, kInvoiceNoMax);
        // The limit is applied in 64 bits before narrowing to int. Cast directly, a stored
        // 5000000000 would wrap to 705032704 instead of stopping at kInvoiceNoMax.
        invoice_->setValue(int(std::min<qint64>(k_.nextInvoiceNo, kInvoiceNoMax)));
        form->addRow(QStringLiteral("Sıradaki Fatura No"), invoice_);
        auto* save = platform::ui::plainButton(s, QStringLiteral("Kaydet"), QStringLiteral("fatura_kaydet"));
        form->addRow(QString(), save);
        connect(save, &QPushButton::clicked, this, [this] { saveInvoice(); });
        left->addWidget(s);
    }
    // 4. Start date of the attendance report.
    {
        auto* s = section(this, QStringLiteral("Devamsızlık Raporu başlama Tarihi"), QStringLiteral("devamsizlik"));
        auto* row = new QHBoxLayout(s);
        date_ = new DateField(s);
        date_->setObjectName(QStringLiteral("rapor_tarihi"));
        date_->setDate(k_.reportStart);
        row->addWidget(date_);
        auto* change = platform::ui::plainButton(s, QStringLiteral("Tarih Değiştir"), QStringLiteral("tarih_degistir"));
        auto* save = platform::ui::plainButton(s, QStringLiteral("Kaydet"), QStringLiteral("tarih_kaydet"));
        row->addWidget(change);
        row->addWidget(save);
        connect(change, &QPushButton::clicked, this, [this] { changeDate(); });
        connect(save, &QPushButton::clicked, this, [this] { saveDate(); });
        left->addWidget(s);
    }
    // 5. Sender title in force and the balance.
    {
        titleSection_ = section(this, QStringLiteral("SMS Başlık Seçimi"), QStringLiteral("baslik_secimi"));
        auto* form = new QFormLayout(titleSection_);
        titles_ = new QButtonGroup(titleSection_);
        bool anyUsable = false;
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(k_.titles[size_t(i)], titleSection_);
            r->setObjectName(QStringLiteral("baslik_secenek%1").arg(i + 1));
            // A title that is not usable stays listed but cannot be picked.
            r->setEnabled(titleUsable(k_.titles[size_t(i)]));
            anyUsable = anyUsable || r->isEnabled();
            // The ids run from 1 to 3, the same counting as k_.titleInForce and the value
            // saveTitle() writes. The title for an id is therefore found at id - 1.
            titles_->addButton(r, i + 1);
            titleOptions_ << r;
            form->addRow(r);
        }
        // A titleInForce of 0 would index -1, hence the test. Without a usable title nothing is
        // checked, and checkedId() then gives -1.
        if (anyUsable && k_.titleInForce >= 1) titleOptions_[k_.titleInForce - 1]->setChecked(true);
        currentTitle_ = new QLineEdit(g().msbaslik.toString(), titleSection_);
        currentTitle_->setObjectName(QStringLiteral("mevcut_baslik"));
        currentTitle_->setReadOnly(true);
        currentTitle_->setFocusPolicy(Qt::NoFocus);
        form->addRow(QStringLiteral("Mevcut SMS Başlığı"), currentTitle_);
        titleChange_ = platform::ui::plainButton(titleSection_, QStringLiteral("Değiştir"), QStringLiteral("baslik_degistir"));
        titleChange_->setVisible(false);
        form->addRow(QString(), titleChange_);
        balance_ = new QLineEdit(titleSection_);
        balance_->setObjectName(QStringLiteral("kalan_bakiye"));
        balance_->setReadOnly(true);
        balance_->setFocusPolicy(Qt::NoFocus);
        form->addRow(QStringLiteral("Kalan Bakiye"), balance_);
        // The selector names this box alone, so the fields inside do not take the background.
        // renkgri marks the title in force, and titleChosen() changes to renksari while another
        // one is picked.
        titleSection_->setStyleSheet(QStringLiteral("QGroupBox#baslik_secimi { background: %1; }").arg(g().renkgri));
        // idClicked comes from clicks and not from setChecked(), so checking the title in force
        // above does not set off titleChosen().
        connect(titles_, &QButtonGroup::idClicked, this, [this](int) { titleChosen(); });
        connect(titleChange_, &QPushButton::clicked, this, [this] { saveTitle(); });
        right->addWidget(titleSection_);
    }
    // 6. SMS account.
    {
        auto* s = section(this, QStringLiteral("SMS Kullanıcı bilgileri"), QStringLiteral("sms_hesap"));
        auto* grid = new QGridLayout(s);
        // The order must match kAccount. The mask takes the place of the password.
        const QString values[4] = {k_.smsUser, kMaskedPassword, k_.title1, k_.title2};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(new QLabel(QString::fromUtf8(kAccount[i].caption), s), i, 0);
            auto* e = new QLineEdit(values[i], s);
            e->setObjectName(QString::fromLatin1(kAccount[i].name));
            platform::ui::limitTyping(e, kAccountBoxLength);
            if (i == 1) e->setEchoMode(QLineEdit::Password);
            // The filter sees the focus entering and leaving the box, which is how a change is
            // noticed. Each box joins account_ a few lines later, and until then eventFilter()
            // just passes its events on.
            e->installEventFilter(this);
            grid->addWidget(e, i, 1);
            auto* b = platform::ui::plainButton(s, QStringLiteral("Değiştir"), QString::fromLatin1(kAccount[i].name) + QStringLiteral("_degistir"));
            b->setVisible(false);
            grid->addWidget(b, i, 2);
            // The index is captured by value, so each button keeps its own row after the loop has
            // ended.
            connect(b, &QPushButton::clicked, this, [this, i] { saveAccount(i); });
            account_ << e;
            accountChange_ << b;
            // Taken from the box and not from values, so the comparison starts from what the box
            // really holds.
            onEntry_ << e->text();
        }
        grid->setColumnStretch(1, 1);
        accessCode_ = new QLineEdit(s);
        accessCode_->setObjectName(QStringLiteral("erisim_kodu"));
        accessCode_->setEchoMode(QLineEdit::Password);
        platform::ui::limitTyping(accessCode_, kAccessCodeLength);
        // The access code has no button of its own; saveAccount() reads it whenever one of the
        // four rows is saved.
        grid->addWidget(accessCode_, 4, 1);
        auto* note = new QLabel(QStringLiteral("Değişiklik sonrası programdan çıkarak tekrar başlatmanız gerekmektedir"), s);
        note->setWordWrap(true);
        grid->addWidget(note, 5, 0, 1, 3);
        right->addWidget(s);
    }
    right->addStretch(1);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());

    setMinimumWidth(860);
    // The signal was connected after the first choice was set, so the number box has to be matched
    // to that choice here.
    showNumberBox();
    // The call runs inside the constructor, so the form appears only after it has returned.
    balance_->setText(opf::bakiyesor());
}

// Hiding the box keeps its text: switching to manual and back shows the same number again.
void Form_00_sabit::showNumberBox()
{
    const bool automatic = automatic_->isChecked();
    nextNoLabel_->setVisible(automatic);
    showInReadingOrder(this, nextNo_, automatic);
}

bool Form_00_sabit::eventFilter(QObject* watched, QEvent* event)
{
    // An object that is no line edit casts to null, which is not in the list, so i is -1 and the
    // event goes straight to the base class.
    const int i = account_.indexOf(qobject_cast<QLineEdit*>(watched));
    if (i >= 0) {
        if (event->type() == QEvent::FocusIn) {
            onEntry_[i] = account_[i]->text();
        } else if (event->type() == QEvent::FocusOut) {
            // The password is compared trimmed because saveAccount() stores it trimmed: "***** "
            // after "*****" is no change. In the other boxes a blank counts.
            const bool changed = i == 1 ? account_[i]->text().trimmed() != onEntry_[i].trimmed()
                                        : account_[i]->text() != onEntry_[i];
            // The button is only shown here, not hidden again. The next FocusIn takes the edited
            // text as its new reference, so leaving the box unchanged then says nothing about the
            // unsaved edit before it.
            if (changed) showInReadingOrder(this, accountChange_[i], true);
        }
    }
    // The event is passed on, so the box still handles its own focus change.
    return Form::eventFilter(watched, event);
}

// An untouched address closes the form without a write. When k_.rec10 is 0 this shortcut is
// skipped and the outcome of writeSetting() decides.
void Form_00_sabit::saveAddress()
{
    if (k_.rec10 != 0 && !platform::ui::entered(address_).typed()) {
        accept();
        return;
    }
    const QString text = address_->text();
    switch (writeSetting(k_.rec10, QStringLiteral("uu9"), text)) {
    case WriteOutcome::Written:
        // The global follows only after a successful write, so it does not run ahead of the stored
        // address. In the other two cases the form stays open with the text kept.
        g().ak_kurumadres = text;
        accept();
        break;
    case WriteOutcome::NoRow:
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), QStringLiteral("Dosya işlem hatası"));
        break;
    case WriteOutcome::Failed:
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
        break;
    }
}

namespace {
// Shared by the numbering and the invoice number. It only reports, so the form stays open for
// further changes.
void reportRegisterWrite(QWidget* parent, WriteOutcome o)
{
    switch (o) {
    case WriteOutcome::Written: platform::ui::notice(parent, QStringLiteral("Kayıt İşlemi başarıyla yapıldı")); break;
    case WriteOutcome::NoRow: platform::ui::notice(parent, QStringLiteral("Dosya işlem hatası")); break;
    case WriteOutcome::Failed: platform::ui::notice(parent, g().hata); break;
    }
}
}  // namespace

// Mode and number go into a single value made by numberingValue(). The column uu9 also holds the
// address, but there in the record k_.rec10; here it is k_.rec37, and mixing them up would
// overwrite the wrong setting.
void Form_00_sabit::saveNumbering()
{
    const bool manual = !automatic_->isChecked();
    // An empty box converts to 0.
    const qint64 next = nextNo_->text().trimmed().toLongLong();
    reportRegisterWrite(this, writeSetting(k_.rec37, QStringLiteral("uu9"), numberingValue(manual, next)));
}

void Form_00_sabit::saveInvoice()
{
    reportRegisterWrite(this, writeSetting(k_.rec37, QStringLiteral("uu18"), invoice_->value()));
}

// The date form gets and returns its date through g().ilktar, with sontar marking that a single
// date is wanted. Reading ilktar right after openForm() relies on that call returning only once
// the form is done. The result goes into the field only; saveDate() stores it.
void Form_00_sabit::changeDate()
{
    const QDate shown = date_->date();
    g().ilktar = shown;
    g().sontar = singleDateMarker();
    openForm(QStringLiteral("tarihdegistir"));
    const QDate chosen = core::plainDate(g().ilktar);
    // If the date comes back as it was, the field is left alone.
    if (chosen != shown) date_->setDate(chosen);
}

void Form_00_sabit::saveDate()
{
    const QString failure = QStringLiteral("Sql Bağlantı Hatası - Tarih Değişikliği yapılamadı");
    // The entry is checked before the write, so a date the field does not accept never reaches
    // dateText().
    if (!date_->isAcceptable()) {
        platform::ui::notice(this, QStringLiteral("Hatalı tarih girişi"));
        return;
    }
    if (writeSetting(k_.rec37, QStringLiteral("uu10"), platform::dateText(date_->date())) == WriteOutcome::Written)
        platform::ui::notice(this, QStringLiteral("Tarih Değişikliği başarıyla yapıldı"));
    else
        platform::ui::notice(this, failure);
}

// With title 1 in force, picking 2 shows the button and the other background; going back to 1
// undoes both.
void Form_00_sabit::titleChosen()
{
    const bool other = titles_->checkedId() != k_.titleInForce;
    showInReadingOrder(this, titleChange_, other);
    titleSection_->setStyleSheet(
        QStringLiteral("QGroupBox#baslik_secimi { background: %1; }").arg(other ? g().renksari : g().renkgri));
}

void Form_00_sabit::saveTitle()
{
    const int option = titles_->checkedId();
    // With nothing picked checkedId() is -1. The test also keeps option - 1 within the three
    // titles used below.
    if (option < 1 || option > 3) return;
    if (writeSetting(k_.rec10, QStringLiteral("uu13"), option) != WriteOutcome::Written) {
        platform::ui::notice(this, QStringLiteral("Sql Bağlantı Hatası - Başlık Değişikliği yapılamadı"));
        return;
    }
    // The state moves on only after the write has succeeded. titleChosen() compares with
    // titleInForce, so without this line the title just saved would still count as a different
    // one.
    k_.titleInForce = option;
    g().msbaslik = k_.titles[size_t(option - 1)];
    currentTitle_->setText(g().msbaslik.toString());
    titleSection_->setStyleSheet(QStringLiteral("QGroupBox#baslik_secimi { background: %1; }").arg(g().renkgri));
    titleChange_->setVisible(false);
    platform::ui::notice(this, QStringLiteral("Başlık Değişikliği yapıldı"));
}

// Three steps must pass in this order: an access code is set up for the installation, the typed
// code matches, and the write succeeds. If one fails, the change button stays visible for another
// try.
void Form_00_sabit::saveAccount(int i)
{
    const QString missing = core::accessCodeMissing(core::installSettings().constantsAccessCode, QStringLiteral("constants"));
    if (!missing.isEmpty()) {
        platform::ui::notice(this, missing);
        return;
    }
    // A code that does not match ends the save without a message.
    if (!accessCodeMatches(accessCode_->text())) return;
    // Blanks around the password are dropped, while the user name and the titles are stored
    // exactly as typed.
    const QString value = i == 1 ? account_[i]->text().trimmed() : account_[i]->text();
    if (writeSetting(k_.rec10, QString::fromLatin1(kAccount[i].column), value) != WriteOutcome::Written) {
        platform::ui::notice(this, QString::fromUtf8(kAccount[i].failure));
        return;
    }
    accountChange_[i]->setVisible(false);
    // The saved text becomes the new reference for eventFilter(). k_ keeps the values loaded at
    // the start, and the note under the boxes asks for a restart.
    onEntry_[i] = account_[i]->text();
    platform::ui::notice(this, QString::fromUtf8(kAccount[i].success));
}

namespace {
// Ties the name 00_sabit to this class at static initialisation, so the form can be opened by
// name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_sabit"), [](QWidget* p) { return new Form_00_sabit(p); });
}

}  // namespace definitions::forms
