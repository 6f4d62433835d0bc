/*
 * Builds the dialog for one ledger definition, new or changed, and saves it. The constructor takes
 * the kind from g_kessilad, picks the cursor that mirrors it and creates just the boxes that kind
 * needs, so the other box pointers stay null. A zero sql_yer means a new definition; otherwise the
 * boxes are filled from the cursor's current row. save() collects the boxes that exist into a
 * ledger::Definition and passes it on with the kind and the cursor name. Both steps must agree on
 * the kind, which is why it is settled once in page_.
 */
#include "accounting/forms/33_gg_ty.h"

#include "platform/ui/amount_edit.h"
#include "platform/ui/entered_text.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger = accounting::ledger;
using core::g;

namespace {

// The constant itself is not read; its initialiser runs at program start and registers the factory
// under the form's name.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("33_gg_ty"), [](QWidget* p) { return new Form_33_gg_ty(p); });

// No current row, an absent column and a null cell all give an empty string, so callers can fill a
// box without checking first but cannot tell these cases apart.
QString cellOf(const platform::ResultSet& rs, const char16_t* column)
{
    if (!rs.hasCurrent()) return {};
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(rs.current(), c)) return {};
    // Shown whole, blanks and all: an untouched field saves what is stored.
    return rs.text(rs.current(), c);
}

}  // namespace

QLineEdit* Form_33_gg_ty::text(const QString& name, int limit)
{
    auto* e = new QLineEdit(this);
    e->setObjectName(name);
    platform::ui::limitTyping(e, limit);
    return e;
}

Form_33_gg_ty::Form_33_gg_ty(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("33_gg_ty"));
    auto& G = g();
    page_ = G.g_kessilad.toInt();
    // An empty or non-numeric g_kessilad converts to 0 and is treated as kind 1, a main heading.
    if (page_ == 0) page_ = 1;
    // Kinds 11, 12 and 16 work on cur_gg2 and the rest on cur_gg; save() hands the same cursor
    // name to saveDefinition().
    const bool sub = page_ == 11 || page_ == 12 || page_ == 16;
    mirror_ = sub ? QStringLiteral("cur_gg2") : QStringLiteral("cur_gg");
    const QString word = G.gg_islem.toString().isEmpty() ? QStringLiteral("Gider") : G.gg_islem.toString();
    QString titleWord;
    switch (page_) {
    case 1: case 2: case 6: titleWord = word + QStringLiteral(" Ana Başlık"); break;
    case 11: case 12: titleWord = word + QStringLiteral(" Alt Başlık   "); break;
    case 16: titleWord = QStringLiteral("Personel Gider Türü"); break;
    case ledger::kBank: titleWord = QStringLiteral("Banka"); break;
    case ledger::kStaffCard: titleWord = QStringLiteral("Personel Kartı"); break;
    // An unlisted kind is turned into the current account here, so that the second switch and
    // save() follow the same kind as the title.
    default: page_ = ledger::kCurrentAccount; titleWord = QStringLiteral("Cari Kartı"); break;
    }
    const bool fresh = G.sql_yer.toLongLong() == 0;
    const platform::ResultSet& rs = platform::cursor(mirror_);
    // simplified() takes out the padding of the sub heading title: "Gider Alt Başlık   " followed
    // by " Tanımlama" is shown as "Yeni Gider Alt Başlık Tanımlama".
    setWindowTitle((fresh ? QStringLiteral("Yeni ") + titleWord + QStringLiteral(" Tanımlama")
                          : titleWord + QStringLiteral(" Bilgi Değişikliği")).simplified());
    QString second;
    if (fresh) second = (page_ == ledger::kBank || page_ == ledger::kStaffCard || page_ == ledger::kCurrentAccount) ? QString() : G.a_kessilada;
    else second = (sub ? G.a_kessilada + QStringLiteral("   ") : QString()) + cellOf(rs, u"urun");

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(second, this);
    head->setObjectName(QStringLiteral("ikinci"));
    layout->addWidget(head);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    auto dotted = [&](QWidget* w) { form->addRow(QStringLiteral("...."), w); };
    switch (page_) {
    case 1: case 2: case 6:
        urun_ = text(QStringLiteral("urun"), 50);
        form->addRow(word + QStringLiteral(" ANA BAŞLIK"), urun_);
        break;
    case 11: case 12:
        urun_ = text(QStringLiteral("urun"), 50);
        toplam_ = new platform::ui::AmountEdit(this, QStringLiteral("toplam"), 2, 9999999.99);
        tarih_ = text(QStringLiteral("tarih"), 10);
        tarih_->setInputMask(QStringLiteral("00/00/0000"));
        form->addRow(word + QStringLiteral(" ALT BAŞLIK"), urun_);
        form->addRow(QStringLiteral("Varsayılan Ücret"), toplam_);
        form->addRow(QStringLiteral("Ücret Güncelleme Tarihi"), tarih_);
        break;
    case 16:
        urun_ = text(QStringLiteral("urun"), 50);
        form->addRow(QStringLiteral("Personel Gider Türü"), urun_);
        break;
    case ledger::kBank:
        urun_ = text(QStringLiteral("urun"), 30);
        form->addRow(QStringLiteral("Banka Adı"), urun_);
        break;
    case ledger::kStaffCard:
        urun_ = text(QStringLiteral("urun"), 30);
        urun2_ = text(QStringLiteral("urun2"), 30);
        aciklama_ = text(QStringLiteral("aciklama"), 99);
        duty_ = new QComboBox(this);
        duty_->setObjectName(QStringLiteral("gorev"));
        duty_->addItems(ledger::duties());
        // Adding items to an empty combo box selects the first one; -1 undoes that, so a new card
        // does not get a duty nobody chose.
        duty_->setCurrentIndex(-1);
        urun4_ = text(QStringLiteral("urun4"), 30);
        urun5_ = text(QStringLiteral("urun5"), 30);
        urun6_ = text(QStringLiteral("urun6"), 30);
        form->addRow(QStringLiteral("Personel Adı"), urun_);
        form->addRow(QStringLiteral("Telefon"), urun2_);
        form->addRow(QStringLiteral("Adres"), aciklama_);
        dotted(duty_);
        dotted(urun4_);
        dotted(urun5_);
        dotted(urun6_);
        break;
    // Town and district are limited to 15 characters each because both are stored in urun3, split
    // at position 15.
    default:
        urun_ = text(QStringLiteral("urun"), 30);
        urun2_ = text(QStringLiteral("urun2"), 30);
        aciklama_ = text(QStringLiteral("aciklama"), 99);
        il_ = text(QStringLiteral("il"), 15);
        ilce_ = text(QStringLiteral("ilce"), 15);
        urun4_ = text(QStringLiteral("urun4"), 30);
        urun5_ = text(QStringLiteral("urun5"), 30);
        urun6_ = text(QStringLiteral("urun6"), 30);
        form->addRow(QStringLiteral("Cari Adı"), urun_);
        form->addRow(QStringLiteral("Telefon"), urun2_);
        form->addRow(QStringLiteral("Adres1"), aciklama_);
        form->addRow(QStringLiteral("İl"), il_);
        form->addRow(QStringLiteral("İlçe"), ilce_);
        form->addRow(QStringLiteral("...."), urun4_);
        form->addRow(QStringLiteral("Vergi Dairesi"), urun5_);
        form->addRow(QStringLiteral("Vergi No"), urun6_);
        break;
    }
    auto* buttons = new QHBoxLayout;
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    // The dialog closes only after a successful save; on failure it stays open with the input
    // intact.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (save()) accept();
    });
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);

    // Fields of a new or changed definition.
    if (fresh) {
        if (toplam_) toplam_->setValue({});
        if (tarih_) tarih_->setText(platform::dateText(QDate::currentDate()));
    } else {
        // Every page creates urun_, so it needs no null check, unlike the boxes below.
        urun_->setText(cellOf(rs, u"urun"));
        // Stored text that does not parse as a number is shown as zero.
        if (toplam_) toplam_->setValue(platform::Decimal::parse(cellOf(rs, u"toplam")).value_or(platform::Decimal()));
        if (tarih_ && rs.hasCurrent()) {
            const int c = rs.columnIndex(u"tarih");
            const QDate d = c >= 0 ? rs.dateTime(rs.current(), c).date() : QDate();
            tarih_->setText(d.isValid() ? platform::dateText(d) : QString());
        }
        if (urun2_) urun2_->setText(cellOf(rs, u"urun2"));
        if (aciklama_) aciklama_->setText(cellOf(rs, u"aciklama"));
        if (urun4_) urun4_->setText(cellOf(rs, u"urun4"));
        if (urun5_) urun5_->setText(cellOf(rs, u"urun5"));
        if (urun6_) urun6_->setText(cellOf(rs, u"urun6"));
        // Kept for save(): the sub kinds have no box for urun2 and still have to return its stored
        // text.
        storedUrun2_ = cellOf(rs, u"urun2");
        storedUrun3_ = cellOf(rs, u"urun3");
        if (duty_) platform::ui::selectStoredText(duty_, storedUrun3_);
        if (il_) {
            // The town stands in the first 15 characters, the district after it.
            const QString both = platform::rtrim(storedUrun3_);
            // Only trailing blanks were cut, so the offsets still hold: "Ankara" padded to 15
            // characters and followed by "Çankaya" gives "Ankara" from left(15) and "Çankaya" from
            // mid(15). setText() also clears the modified flag, which save() relies on to detect
            // an edit.
            il_->setText(both.left(15).trimmed());
            ilce_->setText(both.mid(15).trimmed());
        }
    }
    urun_->setFocus();
}

// Sets only the fields whose box exists on this page; the others keep the defaults of Definition.
// Returns false after showing the text in hata, and the caller must then leave the dialog open.
bool Form_33_gg_ty::save()
{
    using platform::ui::entered;
    ledger::Definition d;
    d.urun = entered(urun_);
    if (toplam_) d.toplam = toplam_->value();
    if (tarih_) d.tarih = platform::parseDateText(tarih_->text());
    if (urun2_) d.urun2 = entered(urun2_);
    else if (page_ == 11 || page_ == 12 || page_ == 16) d.urun2 = platform::Entered::kept(storedUrun2_);
    if (aciklama_) d.aciklama = entered(aciklama_);
    if (urun4_) d.urun4 = entered(urun4_);
    if (urun5_) d.urun5 = entered(urun5_);
    if (urun6_) d.urun6 = entered(urun6_);
    // A duty nobody chose again, or a town and district nobody edited, stay as stored.
    if (duty_) d.urun3 = platform::ui::chosen(duty_);
    if (il_) {
        // If either box was edited, both parts are joined again. The town is padded or cut to
        // exactly 15 characters, so "Ankara" gets 9 blanks and the district starts at position 15,
        // where the constructor splits it.
        d.urun3 = !il_->isModified() && !ilce_->isModified()
                      ? platform::Entered::kept(storedUrun3_)
                      : platform::Entered(entered(il_).value().leftJustified(15, u' ', true) + entered(ilce_).value());
    }
    // Kind 6 shares the main heading page and is saved as kind 1.
    if (ledger::saveDefinition(page_ == 6 ? 1 : page_, d, mirror_)) return true;
    platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
    return false;
}
