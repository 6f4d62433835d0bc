/*
 * Builds the payment form in one of two modes and stores what it holds. The constructor settles
 * the mode from ak_pesinyer, puts the starting values in stored_ and fills the boxes from them;
 * each edit of the amount then moves figures_ and the two "after" fields. save() checks the boxes'
 * contents, lays the columns and the row key in the globals, and opf::sql_yaz writes them and
 * answers through G.hata. sendMessage() compares the boxes with stored_ first, so its text speaks
 * of the stored payment.
 */
#include "accounting/forms/muh_odeme.h"

#include "accounting/account.h"
#include "platform/ui/amount_edit.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace accounting;
using platform::ui::AmountEdit;

namespace {

// The initialiser does the work: it runs at static initialisation, so openForm can find the form
// by name. The constant itself is never read, hence maybe_unused.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_odeme"), [](QWidget* p) { return new Form_muh_odeme(p); });

QLineEdit* shown(QWidget* parent, const QString& name, const QString& text)
{
    QLineEdit* e = platform::ui::displayField(parent, name);
    e->setText(text);
    return e;
}


}  // namespace

Form_muh_odeme::Form_muh_odeme(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_odeme"));
    auto& G = core::g();
    // Mode and key are taken once and kept in the form, so save() writes to the row the form was
    // opened for even if ak_pesinyer has moved on by then. Zero means a new payment.
    key_ = G.ak_pesinyer;
    change_ = key_ != 0;
    const QString caption = change_ ? QStringLiteral("Ödeme Değişikliği") : QStringLiteral("Ödeme Al");
    setWindowTitle(caption);

    // A change reads the stored values from the current statement row.
    auto& hesap = platform::cursor(QStringLiteral("hesap"));
    // On a new payment the first-entry line already shows the user at work, while both time stamps
    // and the second user stay blank.
    QString user1 = G.mf_adsoy.toString(), stamp1, user2, stamp2;
    if (change_ && hesap.hasCurrent()) {
        const int r = hesap.current();
        stored_.tarih = platform::parseDateText(textAt(hesap, r, u"tarih"));
        stored_.tahsil = kurus(amountAt(hesap, r, u"tahsil"));
        stored_.borctur = textAt(hesap, r, u"borctur");
        stored_.banka = textAt(hesap, r, u"banka");
        stored_.belgeno = textAt(hesap, r, u"belgeno");
        stored_.kayitalan = textAt(hesap, r, u"kayitalan");
        stored_.aciklama = textAt(hesap, r, u"aciklama");
        user1 = platform::rtrim(textAt(hesap, r, u"kullanici1"));
        stamp1 = platform::rtrim(textAt(hesap, r, u"tarsaat1"));
        user2 = platform::rtrim(textAt(hesap, r, u"kullanici2"));
        stamp2 = platform::rtrim(textAt(hesap, r, u"tarsaat2"));
    } else {
        // The remaining fields of stored_ keep their defaults here, so the boxes for bank,
        // receipt, payer and note start out blank.
        stored_.tarih = QDate::currentDate();
        stored_.tahsil = kurus(G.ak_pesin);
    }
    // Needs stored_.tahsil, so it follows both branches above, and it precedes the amount box,
    // whose handler adjusts these figures in place.
    figures_ = openingFigures(G.ak_toplam, G.ak_ode, stored_.tahsil, change_);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(G.ak_ono.toString() + QStringLiteral("   ") + G.ak_oad.toString(), this);
    QFont f = head->font();
    f.setBold(true);
    head->setFont(f);
    layout->addWidget(head);

    auto* form = new QGridLayout;
    layout->addLayout(form);
    int row = 0;
    // Label and box share one grid row, and the counter moves on with the second of them. The two
    // record lines further down are laid by hand and use the same counter, so the order of calls
    // is the order on screen.
    auto line = [&](const QString& label, QWidget* w) {
        auto* l = new QLabel(label, this);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    line(QStringLiteral("Öğrenci Ad-Soy"), shown(this, QStringLiteral("ogrenci"), G.ak_oad.toString()));
    line(QStringLiteral("Veli Ad-Soy"), shown(this, QStringLiteral("veli"), G.ak_vad.toString()));
    tarih_ = new QLineEdit(this);
    tarih_->setObjectName(QStringLiteral("tarih"));
    tarih_->setInputMask(QStringLiteral("00/00/0000"));
    tarih_->setText(stored_.tarih.isValid() ? platform::dateText(stored_.tarih) : QString());
    line(QStringLiteral("Tahsil Tarihi"), tarih_);
    miktar_ = new AmountEdit(this, QStringLiteral("miktar"), 2, 9999999.99, true);
    // Set before the signal is connected: figures_ already counts this amount, and passing it
    // through amountChanged would count it as an edit.
    miktar_->setValue(stored_.tahsil);
    line(QStringLiteral("Miktar (TL.)"), miktar_);
    // The box reports the old and the new amount together, so the figures are moved from one to
    // the other without being opened again from the globals.
    connect(miktar_, &AmountEdit::valueChanged, this, [this](Decimal before, Decimal after) {
        amountChanged(figures_, before, after);
        showFigures();
    });
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("odemesekli"));
    kind_->addItems(G.odeme);
    // A new payment starts on the first kind; a change keeps the stored one, even one the
    // list no longer holds.
    if (change_) platform::ui::selectStoredText(kind_, stored_.borctur);
    else kind_->setCurrentIndex(0);
    line(QStringLiteral("Ödeme Şekli"), kind_);
    bank_ = new QComboBox(this);
    bank_->setObjectName(QStringLiteral("banka"));
    // The list opens with a blank entry, which lets a payment carry no bank.
    QStringList banks{QString()};
    const auto& banka = platform::cursor(QStringLiteral("banka"));
    for (int p = 0; p < banka.count(); ++p) banks << platform::rtrim(textAt(banka, banka.rowAt(p), u"urun"));
    bank_->addItems(banks);
    platform::ui::selectStoredText(bank_, stored_.banka);
    line(QStringLiteral("Banka Adı"), bank_);
    belge_ = new QLineEdit(stored_.belgeno, this);
    belge_->setObjectName(QStringLiteral("makbuzno"));
    platform::ui::limitTyping(belge_, 10);
    line(QStringLiteral("Makbuz No"), belge_);
    payer_ = new QLineEdit(stored_.kayitalan, this);
    payer_->setObjectName(QStringLiteral("odemeyapan"));
    platform::ui::limitTyping(payer_, 20);
    line(QStringLiteral("Ödeme yapan"), payer_);
    note_ = new QLineEdit(stored_.aciklama, this);
    note_->setObjectName(QStringLiteral("aciklama"));
    platform::ui::limitTyping(note_, 100);
    line(QStringLiteral("Açıklama"), note_);
    auto* first = new QHBoxLayout;
    first->addWidget(shown(this, QStringLiteral("kullanici1"), user1));
    first->addWidget(shown(this, QStringLiteral("tarsaat1"), stamp1));
    form->addWidget(new QLabel(QStringLiteral("İlk Kayıt"), this), row, 0);
    form->addLayout(first, row++, 1);
    auto* last = new QHBoxLayout;
    last->addWidget(shown(this, QStringLiteral("kullanici2"), user2));
    last->addWidget(shown(this, QStringLiteral("tarsaat2"), stamp2));
    form->addWidget(new QLabel(QStringLiteral("Son Değişiklik"), this), row, 0);
    form->addLayout(last, row++, 1);

    auto* figs = new QGridLayout;
    layout->addLayout(figs);
    figs->addWidget(new QLabel(QStringLiteral("İşlem Öncesi"), this), 0, 1);
    figs->addWidget(new QLabel(QStringLiteral("İşlem Sonrası"), this), 0, 2);
    figs->addWidget(new QLabel(QStringLiteral("Ücret Gurubu"), this), 1, 0);
    figs->addWidget(shown(this, QStringLiteral("grup1"), G.ak_uad), 1, 1);
    figs->addWidget(shown(this, QStringLiteral("grup2"), G.ak_uad), 1, 2);
    figs->addWidget(new QLabel(QStringLiteral("Toplam Miktar"), this), 2, 0);
    // A payment alters what is paid and what remains, not the total owed, so both columns show the
    // same total and no pointer to either field is kept.
    figs->addWidget(shown(this, QStringLiteral("toplam1"), moneyText(figures_.toplam)), 2, 1);
    figs->addWidget(shown(this, QStringLiteral("toplam2"), moneyText(figures_.toplam)), 2, 2);
    figs->addWidget(new QLabel(QStringLiteral("Tahsil Edilen"), this), 3, 0);
    figs->addWidget(shown(this, QStringLiteral("odenen1"), moneyText(figures_.odenenOnce)), 3, 1);
    // Left blank here and, like kalanSonra_, filled by showFigures(), which therefore must not run
    // before both fields exist.
    odenenSonra_ = shown(this, QStringLiteral("odenen2"), QString());
    figs->addWidget(odenenSonra_, 3, 2);
    figs->addWidget(new QLabel(QStringLiteral("Kalan Miktar"), this), 4, 0);
    figs->addWidget(shown(this, QStringLiteral("kalan1"), moneyText(figures_.kalanOnce())), 4, 1);
    kalanSonra_ = shown(this, QStringLiteral("kalan2"), QString());
    figs->addWidget(kalanSonra_, 4, 2);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    sms_ = platform::ui::plainButton(this, QStringLiteral("SMS"), QStringLiteral("sms"));
    sms_->setVisible(change_);
    connect(sms_, &QPushButton::clicked, this, &Form_muh_odeme::sendMessage);
    buttons->addWidget(sms_);
    buttons->addStretch(1);
    save_ = new QPushButton(change_ ? QStringLiteral("Değişiklikleri Kaydet") : QStringLiteral("Ödemeyi Onayla"), this);
    save_->setObjectName(QStringLiteral("kaydet"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, [this] { save(); });
    buttons->addWidget(save_);
    buttons->addWidget(makeCloseButton());
    showFigures();
    resize(560, 560);
    tarih_->setFocus();
}

// Gathers the boxes as they stand. The amount is the box's accepted value, so save() and
// sendMessage() call miktar_->commit() beforehand; without it a figure still being typed would be
// missed.
PaymentEntry Form_muh_odeme::entry() const
{
    PaymentEntry e;
    e.tarih = platform::parseDateText(tarih_->text());
    e.tahsil = miktar_->value();
    e.borctur = platform::ui::chosenText(kind_);
    e.banka = platform::ui::chosenText(bank_);
    e.belgeno = belge_->text();
    e.kayitalan = payer_->text();
    e.aciklama = note_->text();
    return e;
}

// Compares field by field with the values the form opened with: 500.00 stored and 550.00 in the
// box gives true, and typing 500.00 back gives false. A new input on the form has to be added here
// and in entry(), or sendMessage() would overlook its edits.
bool Form_muh_odeme::changed() const
{
    const PaymentEntry e = entry();
    // A change shows the stored kind, a new payment the first of the list.
    const QString storedKind = change_ ? stored_.borctur : core::g().odeme.value(0);
    return e.tarih != stored_.tarih || e.tahsil != stored_.tahsil || e.borctur != storedKind || e.banka != stored_.banka ||
           e.belgeno != stored_.belgeno || e.kayitalan != stored_.kayitalan ||
           e.aciklama != stored_.aciklama;
}

// Rewrites the "after" column alone; the "before" column was set from the opening figures and
// stays as it is.
void Form_muh_odeme::showFigures()
{
    odenenSonra_->setText(moneyText(figures_.odenenSonra));
    kalanSonra_->setText(moneyText(figures_.kalanSonra()));
}

bool Form_muh_odeme::save()
{
    // A disabled button means a write is under way or already done, so a second call ends here
    // without storing again.
    if (!save_->isEnabled()) return false;
    // A typed amount counts even when the box has not been left yet; a refused one stops.
    if (!miktar_->commit()) return false;
    const PaymentEntry e = entry();
    // An empty text means the entry passed. Otherwise the text is the message to show, and the
    // form stays open with what was typed.
    const QString check = paymentCheck(e.tarih, e.tahsil, change_);
    if (!check.isEmpty()) {
        platform::ui::notice(this, check, 3);
        return false;
    }
    auto& G = core::g();
    // Student, parent and fee group are read from the globals at this moment, not at opening, so
    // these must still describe the same account when the button is pressed.
    const PaymentContext c{G.ak_oid, G.ak_vid, G.ak_uid, G.ak_uad, G.mf_adsoy.toString(), QDateTime::currentDateTime()};
    // Disabled until the outcome: a double click stores once.
    save_->setEnabled(false);
    // sql_yaz is given just the table name; the columns travel in alanlar and the row in sql_yer,
    // so both must be set before the call. A change to record 42 sends 42, a new payment sends 0.
    G.alanlar = change_ ? paymentUpdate(e, c) : paymentInsert(e, c);
    G.sql_yer = change_ ? key_ : 0;
    opf::sql_yaz(G.sql_muh);
    // "0" is the success answer and anything else a failure. The button is enabled again so that
    // the user can retry with the same entry.
    if (G.hata != u"0") {
        save_->setEnabled(true);
        platform::ui::notice(this, QStringLiteral("Ödeme bilgisi SQL dosyaya yazdırılamadı"), 3);
        return false;
    }
    // Set after a successful write, so a refused or failed payment asks for no refresh.
    G.yenile_17 = refreshRequestFor(G.ak_uid);
    accept();
    return true;
}

void Form_muh_odeme::sendMessage()
{
    if (!change_) return;
    // The typed amount has to be accepted before changed() runs, or an edit still in the box would
    // pass for no change.
    if (!miktar_->commit()) return;
    // A parent is never told of a payment that is not stored.
    if (changed()) {
        platform::ui::notice(this, QStringLiteral("Önce değişiklikleri kaydediniz."), 3);
        return;
    }
    auto& G = core::g();
    const PaymentEntry e = entry();
    // By now the boxes equal the stored values, so the text can be built from them. It and
    // mesajkim are set before sms4 opens, since the call to openForm carries nothing but the
    // form's name.
    G.degisken1 = paymentMessage(e.tarih, G.ak_oad.toString(), G.ak_uad, e.tahsil, QDate::currentDate(), figures_.kalanSonra());
    G.mesajkim = QStringLiteral("odeme");
    openForm(QStringLiteral("sms4"));
}
