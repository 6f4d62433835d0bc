/*
 * Asks for branch, user name and password and leaves the outcome in g().hata for the caller to
 * read. A normal start loads the branch store, copies it into the globals and fills the combo box
 * from there; a repeated login shows just the current institution and leaves the store alone. On
 * confirmation the chosen slot supplies code and control number, then opf::matnet and
 * opf::EKRANRENK run with them, and the text they leave in hata decides whether the dialog closes.
 * Slots count from 1 and combo box rows from 0, so conversions between the two appear throughout.
 */
#include "core/forms/kullanicisor.h"

#include "core/globals.h"
#include "core/login.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("kullanicisor"), [](QWidget* parent) { return new Form_kullanicisor(parent); });

QLabel* productLabel(QWidget* parent)
{
    auto* l = new QLabel(QString::fromUtf16(core::kProductLabel), parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

Form_kullanicisor::Form_kullanicisor(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("kullanicisor"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    setEscCloses(true);
    // Every open cursor is closed before a login starts, so callers must not hold on to one across
    // this dialog.
    platform::CursorRegistry::instance().closeAll();
    giris_ = core::LoginKind::Normal;
    // Read once here; the rest of the dialog relies on relogin_, even if the global changes
    // meanwhile.
    relogin_ = g().kullanrenk == 1;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(productLabel(this));
    auto* version = new QLabel(g().versiyon, this);
    version->setObjectName(QStringLiteral("versiyon"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* form = new QFormLayout;
    kurum_ = new QComboBox(this);
    kurum_->setObjectName(QStringLiteral("kurumAdi"));
    kurum_->setMinimumContentsLength(24);
    kullanici_ = new QLineEdit(this);
    kullanici_->setObjectName(QStringLiteral("kullaniciAdi"));
    platform::ui::limitTyping(kullanici_, 20);
    sifre_ = new QLineEdit(this);
    sifre_->setObjectName(QStringLiteral("sifre"));
    sifre_->setEchoMode(QLineEdit::Password);
    sifre_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // shown as "*"
    platform::ui::limitTyping(sifre_, 20);
    kod_ = new QLineEdit(this);
    kod_->setObjectName(QStringLiteral("kurumKodu"));
    kod_->hide();
    form->addRow(QStringLiteral("Kurum Adı"), kurum_);
    form->addRow(QStringLiteral("Kullanıcı Adı"), kullanici_);
    form->addRow(QStringLiteral("Şifresi"), sifre_);
    layout->addLayout(form);

    auto* kinds = new QHBoxLayout;
    ogretmen_ = new QCheckBox(QStringLiteral("Öğretmen Girişi"), this);
    ogretmen_->setObjectName(QStringLiteral("ogretmenGirisi"));
    ogrenci_ = new QCheckBox(QStringLiteral("Öğrenci Girişi"), this);
    ogrenci_->setObjectName(QStringLiteral("ogrenciGirisi"));
    kinds->addWidget(ogretmen_);
    kinds->addWidget(ogrenci_);
    layout->addLayout(kinds);

    auto* buttons = new QHBoxLayout;
    onayla_ = new QPushButton(QStringLiteral("Onayla"), this);
    onayla_->setObjectName(QStringLiteral("onayla"));
    onayla_->setDefault(true);
    buttons->addWidget(onayla_);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);

    // The two boxes exclude each other, yet both may be off, which means a normal login. Ticking
    // teacher while student is ticked makes setKind() clear student, and that signal arrives here
    // at once. As teacher is already checked, the student handler leaves giris_ alone, and
    // setKind() then sets it to Teacher.
    connect(ogretmen_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) setKind(ogretmen_);
        else if (!ogrenci_->isChecked()) giris_ = core::LoginKind::Normal;
    });
    connect(ogrenci_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) setKind(ogrenci_);
        else if (!ogretmen_->isChecked()) giris_ = core::LoginKind::Normal;
    });
    connect(onayla_, &QPushButton::clicked, this, &Form_kullanicisor::onayla);

    if (relogin_) {
        kurum_->addItem(g().ak_kurum);
        kurum_->setCurrentIndex(0);
        // Padded with zeros to four digits: institution 27 becomes "0027". A longer number is kept
        // whole.
        kod_->setText(QString::number(g().ak_kurum_a.toInt()).rightJustified(4, u'0'));
    } else {
        storeOpen_ = store_.load();
        // Comes before fillList(), which reads the branch names and their count from the globals,
        // not from the store.
        if (storeOpen_) core::fillBranchGlobals(store_);
        fillList(storeOpen_ ? store_.lastSlot() : 0);
    }
    setTabOrder(kurum_, kullanici_);
    setTabOrder(kullanici_, sifre_);
    setTabOrder(sifre_, ogretmen_);
    setTabOrder(ogretmen_, ogrenci_);
    setTabOrder(ogrenci_, onayla_);
    kullanici_->setFocus();
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("the last branch is chosen already; the user name is typed first"));
}

void Form_kullanicisor::reject()
{
    // Set before the dialog ends, so that the caller finds "/" instead of an older result.
    g().hata = QStringLiteral("/");
    Form::reject();
}

void Form_kullanicisor::setKind(QCheckBox* ticked)
{
    QCheckBox* other = ticked == ogretmen_ ? ogrenci_ : ogretmen_;
    // Unticking fires the other box's toggled signal before this call returns, so giris_ is
    // assigned afterwards.
    other->setChecked(false);
    giris_ = ticked == ogretmen_ ? core::LoginKind::Teacher : core::LoginKind::Student;
}

void Form_kullanicisor::fillList(int select)
{
    const auto& G = g();
    kurum_->clear();
    // Entry 0 of muhsabit is not a branch. The second condition guards against a count larger than
    // the array.
    for (int i = 1; i <= G.subeadet && i < G.muhsabit.size(); ++i) kurum_->addItem(G.muhsabit[i].toString());
    // Clamps the wanted slot to the list and turns it into a row. With 4 branches, slot 0 gives
    // row 0 and slot 9 gives row 3. With no branches the call is skipped, as the bounds would be
    // reversed.
    if (G.subeadet > 0) kurum_->setCurrentIndex(qBound(1, select, G.subeadet) - 1);
}

void Form_kullanicisor::onayla()
{
    auto& G = g();
    const QString user = kullanici_->text().trimmed();
    const QString password = sifre_->text().trimmed();
    int record = 0;
    QString slotName;

    if (!relogin_) {
        // A special user name, or an empty branch list, leads to the new-branch dialog instead of
        // a login. The password is not looked at in this case.
        if (core::opensNewBranch(user) || G.subeadet == 0) {
            const int before = kurum_->currentIndex() + 1;
            // The login stays open beneath (hiding a dialog ends its exec(), and the start-up
            // would then read the value it set before the login as a result); the new-branch
            // dialog has a frame of its own, so the two never read as one form.
            const bool added = openForm(QStringLiteral("kullanicinew")) == QDialog::Accepted;
            // Taken before the globals are refreshed below. After an addition it is the new last
            // entry, otherwise the slot that was selected before.
            const int chosen = added ? G.subeadet : before;
            // The new-branch dialog saves through a store object of its own, so this copy must be
            // read again to see the added slot.
            storeOpen_ = store_.load();
            if (storeOpen_) core::fillBranchGlobals(store_);
            fillList(chosen);
            return;
        }
        if (!storeOpen_ && !(storeOpen_ = store_.load())) {
            platform::ui::notice(this, QStringLiteral("Ayar dosyası açılamadı"));
            return;
        }
        const int slot = kurum_->currentIndex() + 1;
        const auto slots = store_.inUse();
        // With nothing selected the row is -1 and the slot 0, which ends here before it can index
        // the list.
        if (slot < 1 || slot > slots.size()) return;
        // The file is written only when the choice differs from the remembered one.
        if (store_.lastSlot() != slot) {
            store_.setLastSlot(slot);
            store_.save();
        }
        const auto& s = slots[slot - 1];
        // The hidden field carries the code to the common part below; on a repeated login the
        // constructor has filled it already.
        kod_->setText(s.code);
        G.kon2 = s.control;
        G.ak_sinav = slot;
        G.ak_sinif = s.record;
        record = s.record;
        slotName = s.name;
    }

    // Reset before the attempt, because the value is read as the result further down. A "*" still
    // there after the calls means a normal login succeeded.
    G.hata = QStringLiteral("*");
    G.a_kessilad = 0;
    const QString code = kod_->text().trimmed();
    const QString message = core::credentialCheckMessage(user, password, code);
    if (!message.isEmpty()) {
        platform::ui::notice(this, message);
        return;
    }
    G.degisken4 = code;
    // On a repeated login kon2 is not set here, so the control number already in the globals is
    // used.
    const QString control = G.kon2.toString();
    opf::matnet(core::codeLower(code), control);
    opf::EKRANRENK(core::codeLower(code), user, password, control, giris_);

    if (G.hata == u"+" || G.hata == u"-") {
        accept();
        return;
    }
    // Any other text is an error message for the user. The dialog stays open for another try.
    if (G.hata != u"*") {
        platform::ui::notice(this, G.hata);
        if (relogin_) sifre_->setFocus();
        return;
    }
    // Keeps the branch list in step with the institution name now in the globals. Teacher and
    // student logins have returned above, so they never rename a slot.
    if (!relogin_ && record > 0 && slotName != G.ak_kurum.trimmed()) {
        store_.setName(record, G.ak_kurum.trimmed());
        store_.save();  // only the display name: the login stands even when it is not kept
    }
    accept();
}
