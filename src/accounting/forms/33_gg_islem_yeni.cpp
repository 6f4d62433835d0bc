/*
 * Builds the entry form for one ledger transaction and hands its values to ledger::saveBooking.
 * The constructor fills the lists from cursors that must already be read, fixes and disables the
 * headings and account named in the globals, then loads either today's defaults or the current row
 * of cur_islem. Picking a main heading runs chooseMain, which rereads cur_alt2 and refills the sub
 * headings. save gathers the fields into a Booking, and the save button closes the form only when
 * that succeeds.
 */
#include "accounting/forms/33_gg_islem_yeni.h"

#include "platform/ui/amount_edit.h"
#include "accounting/forms/ledger_widgets.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using accounting::KeyCombo;
namespace ledger = accounting::ledger;
using core::g;

namespace {

// Runs during static initialisation, so the form can be opened by its name without the caller
// knowing the class.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("33_gg_islem_yeni"), [](QWidget* p) { return new Form_33_gg_islem_yeni(p); });

// The mask takes digits only but lets them stay blank, so an empty or half-typed date is possible;
// save finds out by parsing the text.
QLineEdit* dateBox(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setInputMask(QStringLiteral("00/00/0000"));
    return e;
}

// A missing column, no current row and a null all give an empty string, so the caller can put the
// result straight into a field.
QString cellText(const platform::ResultSet& rs, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    if (!rs.hasCurrent() || c < 0 || rs.isNull(rs.current(), c)) return {};
    // Whole, blanks and all: an untouched field saves what is stored.
    return rs.text(rs.current(), c);
}

// Gives 0 when there is no column, row or value, which the constructor treats as no key. Rounding
// comes before the integer division by kOne, so a stored 41.6 gives 42, where the division alone
// would cut it to 41.
qint64 cellKey(const platform::ResultSet& rs, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    if (!rs.hasCurrent() || c < 0 || rs.isNull(rs.current(), c)) return 0;
    return rs.number(rs.current(), c).rounded(0).raw() / platform::Decimal::kOne;
}

QDate cellDate(const platform::ResultSet& rs, const char16_t* column)
{
    const int c = rs.columnIndex(column);
    if (!rs.hasCurrent() || c < 0 || rs.isNull(rs.current(), c)) return {};
    return rs.dateTime(rs.current(), c).date();
}

}  // namespace

Form_33_gg_islem_yeni::Form_33_gg_islem_yeni(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("33_gg_islem_yeni"));
    auto& G = g();
    setWindowTitle(G.baslik.toString().isEmpty() ? QStringLiteral("Genel Gider İşlemleri") : G.baslik.toString());
    const QString word = G.gg_islem.toString().isEmpty() ? QStringLiteral("Gider") : G.gg_islem.toString();

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    ana_ = new KeyCombo(this, QStringLiteral("ana"));
    alt_ = new KeyCombo(this, QStringLiteral("alt"));
    cari_ = new KeyCombo(this, QStringLiteral("cari"));
    banka_ = new KeyCombo(this, QStringLiteral("banka"));
    tarih_ = dateBox(this, "tarih");
    toplam_ = new platform::ui::AmountEdit(this, QStringLiteral("toplam"), 2, 999999.99);
    odenen_ = new platform::ui::AmountEdit(this, QStringLiteral("odenen"), 2, 999999.99);
    odeme_ = new QComboBox(this);
    odeme_->setObjectName(QStringLiteral("odeme"));
    odeme_->addItems(G.odeme);
    vade_ = dateBox(this, "vade");
    belgeno_ = new QLineEdit(this);
    belgeno_->setObjectName(QStringLiteral("belgeno"));
    platform::ui::limitTyping(belgeno_, 15);
    aciklama_ = new QLineEdit(this);
    aciklama_->setObjectName(QStringLiteral("aciklama"));
    platform::ui::limitTyping(aciklama_, 80);
    auto* clearAlt = platform::ui::plainButton(this, QStringLiteral("X"), QStringLiteral("altSil"));
    QLineEdit* anaNo = platform::ui::displayField(this, QStringLiteral("anano"));
    QLineEdit* altNo = platform::ui::displayField(this, QStringLiteral("altno"));
    anaNo->setText(G.ak_anano.toString());
    altNo->setText(G.ak_altno.toString());
    anaNo->setMaximumWidth(60);
    altNo->setMaximumWidth(60);

    const QPair<QString, QWidget*> rows[] = {{word + QStringLiteral(" Türü"), ana_}, {QStringLiteral("Alt Birim"), alt_},
                                             {QStringLiteral("Cari Adı"), cari_},   {QStringLiteral("Banka Adı"), banka_},
                                             {QStringLiteral("Tarih"), tarih_},     {QStringLiteral("Toplam Tutar"), toplam_},
                                             {QStringLiteral("Ödenen"), odenen_},   {QStringLiteral("Ödeme Şekli"), odeme_},
                                             {QStringLiteral("Vade Tarihi"), vade_}, {QStringLiteral("Belge No"), belgeno_},
                                             {QStringLiteral("Açıklama"), aciklama_}};
    int line = 0;
    for (const auto& [caption, w] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(w);
        grid->addWidget(label, line, 0);
        grid->addWidget(w, line, 1);
        ++line;
    }
    grid->addWidget(anaNo, 0, 2);
    grid->addWidget(clearAlt, 1, 2);
    grid->addWidget(altNo, 1, 3);

    auto* buttons = new QHBoxLayout;
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);

    // QComboBox emits activated for the user's own picks and not for changes made by code, so the
    // constructor has to load the sub headings itself wherever it sets the main heading.
    connect(ana_, &QComboBox::activated, this, &Form_33_gg_islem_yeni::chooseMain);
    connect(clearAlt, &QPushButton::clicked, this, [this] { alt_->clearChoice(); });
    // The paid amount follows each change of the total, so a fully paid booking needs one entry; a
    // part payment is typed after the total.
    connect(toplam_, &platform::ui::AmountEdit::valueChanged, this,
            [this](platform::Decimal, platform::Decimal after) { odenen_->setValue(after); });
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });

    // Lists and fixed filters.
    ana_->fill(platform::cursor(QStringLiteral("cur_ana")));
    cari_->fill(platform::cursor(QStringLiteral("cur_cari")));
    banka_->fill(platform::cursor(QStringLiteral("cur_banka")));
    // A key of 0 means that the entry screen set no filter, and the field stays free. For the
    // account, negative keys count as no filter too.
    const qint64 anaKey = G.ak_anano.toLongLong(), altKey = G.ak_altno.toLongLong(), cariKey = G.ak_carino.toLongLong();
    if (anaKey != 0) {
        ana_->fix(G.ak_ana.toString(), anaKey);
        ana_->setEnabled(false);
        // The 0 only has to pass chooseMain's test for a negative index; the heading it reads is
        // the one just fixed. With a fixed sub heading there is nothing to choose, so the list is
        // not read.
        if (altKey == 0) chooseMain(0);
    }
    if (altKey != 0) {
        alt_->fix(G.ak_alt.toString(), altKey);
        alt_->setEnabled(false);
    }
    if (cariKey > 0) {
        cari_->fix(G.ak_cari.toString(), cariKey);
        cari_->setEnabled(false);
    }
    const platform::ResultSet& cur = platform::cursor(QStringLiteral("cur_islem"));
    // sql_yer at 0 asks for a new transaction. The form also starts with today's dates and zero
    // amounts when cur_islem has no current row to load.
    if (G.sql_yer.toLongLong() == 0 || !cur.hasCurrent()) {
        tarih_->setText(platform::dateText(QDate::currentDate()));
        vade_->setText(platform::dateText(QDate::currentDate()));
        toplam_->setValue({});
        odenen_->setValue({});
        odeme_->setCurrentIndex(0);
    } else {
        const QDate t = cellDate(cur, u"tarih"), v = cellDate(cur, u"vadetar");
        tarih_->setText(t.isValid() ? platform::dateText(t) : QString());
        vade_->setText(v.isValid() ? platform::dateText(v) : QString());
        aciklama_->setText(cellText(cur, u"aciklama"));
        toplam_->setValue(platform::Decimal::parse(cellText(cur, u"toplam").trimmed()).value_or(platform::Decimal()));
        // Must come after the total: if setting that reports a change, the connection above copies
        // it here. With a total of 500 and 200 paid, the reverse order could show 500 as paid.
        odenen_->setValue(platform::Decimal::parse(cellText(cur, u"odenen").trimmed()).value_or(platform::Decimal()));
        belgeno_->setText(cellText(cur, u"belgeno"));
        platform::ui::selectStoredText(odeme_, cellText(cur, u"odemetur"));
        // A fixed account wins over the stored one; the stored account is chosen only when no
        // filter is in force.
        if (cariKey <= 0) cari_->choose(cellText(cur, u"urun3"), cellKey(cur, u"urun3id"));
        banka_->choose(cellText(cur, u"urun4"), cellKey(cur, u"urun4id"));
        if (anaKey == 0) {
            ana_->choose(cellText(cur, u"urun"), cellKey(cur, u"urunid"));
            // The sub headings depend on the main heading just chosen, so they are read before the
            // stored sub heading is selected below. With a fixed main heading, chooseMain has
            // already filled them.
            if (altKey == 0 && ana_->key() != 0) {
                ledger::subHeadings(ana_->key(), platform::cursor(QStringLiteral("cur_alt2")));
                alt_->fill(platform::cursor(QStringLiteral("cur_alt2")));
            }
        }
        if (altKey == 0) alt_->choose(cellText(cur, u"urun2"), cellKey(cur, u"urun2id"));
    }
    (ana_->isEnabled() ? static_cast<QWidget*>(ana_) : static_cast<QWidget*>(tarih_))->setFocus();
}

// Replaces the sub heading list with that of the main heading now chosen, so entries of the
// previous heading are no longer offered. A negative index means no choice and leaves the list
// alone.
void Form_33_gg_islem_yeni::chooseMain(int index)
{
    if (index < 0) return;
    ledger::subHeadings(ana_->key(), platform::cursor(QStringLiteral("cur_alt2")));
    alt_->fill(platform::cursor(QStringLiteral("cur_alt2")));
}

// Returns false both for a missing date, silently, and for a failed save, with a warning that
// shows the global error text. In both cases the form stays open with its entries.
bool Form_33_gg_islem_yeni::save()
{
    const QDate tarih = platform::parseDateText(tarih_->text());
    if (!tarih.isValid()) return false;  // the only required field: nothing happens
    ledger::Booking b;
    // Headings, account and bank each go over as a name and key pair taken from the same combo, so
    // the two parts must be kept together.
    b.ana = ana_->name();
    b.anaKey = ana_->key();
    b.alt = alt_->name();
    b.altKey = alt_->key();
    b.cari = cari_->name();
    b.cariKey = cari_->key();
    b.banka = banka_->name();
    b.bankaKey = banka_->key();
    b.tarih = tarih;
    // The due date is passed on as parsed, without the validity test that tarih gets, so it may be
    // left blank.
    b.vade = platform::parseDateText(vade_->text());
    b.toplam = toplam_->value();
    b.odenen = odenen_->value();
    b.odemetur = platform::ui::chosenText(odeme_);
    b.aciklama = aciklama_->text();
    b.belgeno = belgeno_->text();
    if (ledger::saveBooking(b)) return true;
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
    return false;
}
