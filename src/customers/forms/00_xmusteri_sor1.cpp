/*
 * Edits one customer record, either a blank one or the current record of sql_musteri, depending on
 * whether g().sql_yer is 0 when the form is built. The constructor registers the text fields by
 * column name and then loads the stored values; save() walks the same map, gathers the other
 * controls and passes everything to saveCustomer(). The outcome comes back in g().hata, and only
 * "0" closes the form.
 */
#include "customers/forms/00_xmusteri_sor1.h"

#include "core/globals.h"
#include "customers/customers.h"
#include "customers/forms/customer_widgets.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using core::g;

namespace customers::forms {

namespace {

// The first entry is empty, so a customer can be left without a kind.
const char16_t* const kKinds[] = {u"",         u"ÖZEL OKUL",  u"DEVLET OKULU", u"KURS MERKEZİ", u"ETÜT MERKEZİ",
                                  u"ÖZEL DERS BÜRO", u"YABANCI DİL", u"TEMEL LİSE", u"SÜRÜCÜ KURSU", u"ÜNİVERSİTE"};

// The two date columns are shown as dd/MM/yyyy and stored through dateText(), so both the loading
// loop and save() ask this before they copy a value.
bool isDateColumn(const QString& c) { return c == u"kayittar" || c == u"verstar"; }

}  // namespace

Form_00_xmusteri_sor1::Form_00_xmusteri_sor1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xmusteri_sor1"));
    // A null value converts to 0 as well and so counts as a new record. For any other number the
    // values come from the current record of sql_musteri, not from a lookup by that number, so the
    // caller must leave the cursor on that record.
    const bool isNew = g().sql_yer.toLongLong() == 0;
    platform::ResultSet& rs = platform::cursor(QStringLiteral("sql_musteri"));
    const int renk = g().ak_renk.toInt();
    const QString statusName = renk >= 1 && renk <= g().durum.size() ? g().durum[renk - 1] : QString();
    setWindowTitle(isNew ? QStringLiteral(" YENİ KAYIT    ") + statusName
                         : rs.field(u"okuladi").toString().trimmed() + QStringLiteral(" BİLGİ DEĞİŞİKLİĞİ  ") + statusName);

    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    top->addLayout(form);
    if (!isNew) {
        auto* no = platform::ui::displayField(this, QStringLiteral("rec_no"));
        no->setText(rs.field(u"rec_no").toString());
        form->addRow(QStringLiteral("No"), no);
    }
    // Adds one form row and enters each field in texts_ under its column name. The loading loop
    // and save() both run over that map, so a column named in a call below is read and written
    // with no further code.
    auto line = [&](const char16_t* caption, std::initializer_list<std::pair<const char*, int>> fields) {
        auto* row = new QHBoxLayout;
        for (const auto& [column, width] : fields) {
            auto* e = entry(this, column, width);
            texts_.insert(QString::fromLatin1(column), e);
            row->addWidget(e);
        }
        form->addRow(QString::fromUtf16(caption), row);
    };
    line(u"Kurum Adı", {{"okuladi", 30}});
    line(u"İl / İlçe", {{"il", 15}, {"ilce", 15}});
    line(u"Kurucu / Tel", {{"kurucu1", 25}, {"tel1", 15}});
    line(u"Rehberlik / Tel", {{"kurucu2", 25}, {"tel2", 15}});
    line(u"Sekreter / Tel", {{"sekreter", 25}, {"tels", 15}});
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("kurumtur"));
    for (const char16_t* k : kKinds) kind_->addItem(QString::fromUtf16(k));
    form->addRow(QStringLiteral("Kurum Türü"), kind_);
    line(u"Kurulum Tarihi", {{"kayittar", 10}});
    line(u"Versiyon Tarihi", {{"verstar", 10}});
    // This has to follow the two line() calls above: operator[] of a QMap inserts a null pointer
    // for a key that is not there yet. In the mask a 0 is a digit that may be left out, and _
    // shows the empty places.
    texts_[QStringLiteral("kayittar")]->setInputMask(QStringLiteral("00/00/0000;_"));
    texts_[QStringLiteral("verstar")]->setInputMask(QStringLiteral("00/00/0000;_"));
    line(u"SMS Bayi Kodu", {{"smskod", 15}});
    price_ = new QSpinBox(this);
    price_->setObjectName(QStringLiteral("smsfiyat"));
    price_->setRange(0, 999);
    form->addRow(QStringLiteral("SMS Ücreti"), price_);
    line(u"Kurum Adı-2", {{"referans", 20}});
    line(u"Kaydı Alan", {{"kayitalan", 20}});
    line(u"Fatura Adı", {{"faturaad", 100}});
    line(u"Fatura Adresi", {{"faturaadr", 100}});
    line(u"Vergi Daire/No", {{"faturavd", 20}, {"faturavn", 20}});
    line(u"Açıklama - 1", {{"acik1", 100}});
    line(u"Açıklama - 2", {{"acik2", 100}});
    line(u"Açıklama - 3", {{"acik3", 100}});
    line(u"Database", {{"rez2", 4}, {"rez5", 10}});

    auto* statusBox = new QGroupBox(this);
    auto* statusLayout = new QHBoxLayout(statusBox);
    // Radio buttons with the same parent exclude each other, so the group box of their own keeps
    // at most one status chosen.
    for (int n = 1; n <= 7; ++n) {
        auto* r = new QRadioButton(n <= g().durum.size() ? g().durum[n - 1] : QString(), statusBox);
        r->setObjectName(QStringLiteral("renk%1").arg(n));
        status_ << r;
        statusLayout->addWidget(r);
    }
    top->addWidget(statusBox);
    auto* productBox = new QGroupBox(this);
    auto* productLayout = new QGridLayout(productBox);
    for (int n = 1; n <= 15; ++n) {
        auto* cb = new QCheckBox(n <= g().urunturu.size() ? g().urunturu[n - 1] : QString(), productBox);
        cb->setObjectName(QStringLiteral("prog%1").arg(n));
        products_ << cb;
        productLayout->addWidget(cb, (n - 1) / 5, (n - 1) % 5);
    }
    top->addWidget(productBox);
    addSaveRow(top, [this] { save(); });

    // Initial values.
    int status = renk;
    if (isNew) {
        // Index 1 is the second box, prog2: a new customer starts with that product ticked.
        products_[1]->setChecked(true);
    } else {
        for (auto it = texts_.begin(); it != texts_.end(); ++it) {
            const QString v = rs.field(it.key()).toString();
            if (isDateColumn(it.key())) {
                // A stored value that is no valid date leaves the field empty, so the mask shows
                // only its blanks.
                const QDate d = platform::parseDateText(v);
                it.value()->setText(d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString());
            } else {
                // Whole, blanks and all: an untouched field saves what is stored.
                it.value()->setText(v);
            }
        }
        platform::ui::selectStoredText(kind_, rs.field(u"kurumtur").toString());
        price_->setValue(rs.field(u"smsfiyat").toInt());
        // A stored record brings its own status, which replaces the status of the list; only a new
        // record starts with that of the list.
        status = rs.field(u"renk").toInt();
        for (int n = 1; n <= 15; ++n) products_[n - 1]->setChecked(rs.field(QStringLiteral("prog%1").arg(n)).toInt() == 1);
    }
    // The range matches the seven buttons: status 7 is status_[6]. A value outside it, such as 0,
    // would index past the list and leaves no button chosen instead.
    if (status >= 1 && status <= 7) status_[status - 1]->setChecked(true);
    texts_[QStringLiteral("okuladi")]->setFocus();
    resize(760, 820);
}

// Collects every control under its column name and hands the map over. The record number is not in
// the map; the form shows it but never sends it back as an edited value.
void Form_00_xmusteri_sor1::save()
{
    QMap<QString, QVariant> v;
    for (auto it = texts_.begin(); it != texts_.end(); ++it) {
        if (isDateColumn(it.key())) v[it.key()] = platform::dateText(platform::parseDateText(it.value()->text()));
        else v[it.key()] = it.value()->text();
    }
    v[QStringLiteral("kurumtur")] = platform::ui::chosenText(kind_);
    v[QStringLiteral("smsfiyat")] = price_->value();
    // Stays 0 when no button is checked; otherwise the index is turned back into a status, so
    // status_[2] gives 3.
    int renk = 0;
    for (int i = 0; i < status_.size(); ++i)
        if (status_[i]->isChecked()) renk = i + 1;
    v[QStringLiteral("renk")] = renk;
    // Written as 1 or 0, since the boxes are ticked on loading only when the column equals 1.
    for (int n = 1; n <= 15; ++n) v[QStringLiteral("prog%1").arg(n)] = products_[n - 1]->isChecked() ? 1 : 0;
    saveCustomer(v);
    // On an error the form stays open with all that was typed, so saving can be tried again.
    if (g().hata == u"0") accept();
    else platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
}

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_xmusteri_sor1"), [](QWidget* p) { return new Form_00_xmusteri_sor1(p); });

}  // namespace customers::forms
