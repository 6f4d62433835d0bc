/*
 * Builds the entry form for one transaction of the customer current in sql_musteri and hands the
 * result to saveTransaction. The constructor fixes the kind, copies the customer's name, number
 * and town into the globals, and reads the customer's transactions once as a test of the
 * connection. exec() then refuses to open if that read failed, since a constructor can't return a
 * refusal. save() gathers the entries of the enabled page into a Transaction, and the outcome
 * comes back through g().hata. The customer globals have to be set before save(), because the row
 * written is made from them.
 */
#include "customers/forms/00_xacik.h"

#include "core/globals.h"
#include "core/opf.h"
#include "customers/customers.h"
#include "customers/forms/customer_widgets.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using core::g;

namespace customers::forms {

namespace {

// The range has to be set because a QSpinBox stops at 99 by default. The minimum of 0 means that a
// negative amount can't be typed.
QSpinBox* amount(QWidget* parent, const char* name)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(0, 9999999);
    return s;
}

}  // namespace

Form_00_xacik::Form_00_xacik(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xacik"));
    auto& G = g();
    // An absent or non-numeric ak_islem converts to 0 and becomes kind 1, and a 9 becomes 5. The
    // tab index and common_[kind_ - 1] rely on this range.
    kind_ = qBound(1, G.ak_islem.toInt(), 5);
    // These globals are filled before the read below, which binds ak_musterino as its parameter.
    platform::ResultSet& customer = platform::cursor(QStringLiteral("sql_musteri"));
    G.ak_musteriad = customer.field(u"okuladi").toString().trimmed();
    G.ak_musterino = customer.field(u"rec_no");
    G.ak_il = customer.field(u"il").toString().trimmed();
    // Only the success of this read matters to the form: the rows in gecicidosya aren't used here.
    // A result below 1 counts as failure and is kept for exec().
    readable_ = opf::sql_oku(QString(), G.sqlhareket, QStringLiteral("gecicidosya"), QString(),
                             {QStringLiteral("musteri_id = :musteri")}, {{QStringLiteral("musteri"), G.ak_musterino}}) >= 1;

    const int renk = G.ak_renk.toInt();
    // ak_renk counts from 1 and the list from 0, so status 3 takes durum[2]. A number outside the
    // list leaves the status blank in the title instead of indexing past the end.
    const QString status = renk >= 1 && renk <= G.durum.size() ? G.durum[renk - 1] : QString();
    // The upper bound is enough here, as kind_ is already at least 1.
    const QString kindName = kind_ <= G.islemler.size() ? G.islemler[kind_ - 1] : QString();
    setWindowTitle(G.ak_musteriad.toString() + QString(6, u' ') + status + QString(6, u' ') + kindName +
                   QStringLiteral(" işlemleri "));

    auto* top = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    const QDateTime now = QDateTime::currentDateTime();
    tarih_ = entry(this, "tarih", 10);
    tarih_->setText(platform::dateText(now.date()));
    saat_ = entry(this, "saat", 8);
    saat_->setText(platform::timeText(now.time()));
    auto* kindBox = platform::ui::displayField(this, QStringLiteral("islemno"));
    kindBox->setText(QString::number(kind_));
    head->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    head->addWidget(tarih_);
    head->addWidget(new QLabel(QStringLiteral("Saat"), this));
    head->addWidget(saat_);
    head->addWidget(kindBox);
    head->addStretch(1);
    top->addLayout(head);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("sayfalar"));
    top->addWidget(pages_, 1);
    // All five pages are built whatever the kind, so the widgets of kinds 1 and 2 exist in every
    // case and the tab positions stay equal to kind minus 1.
    for (int k = 1; k <= 5; ++k) {
        auto* page = new QWidget(pages_);
        auto* form = new QFormLayout(page);
        if (k == 1) {
            urunadi_ = entry(page, "urunadi", 20);
            borc_ = amount(page, "borc");
            kdv_ = amount(page, "kdv");
            adet_ = amount(page, "smsmik");
            form->addRow(QStringLiteral("Ürün Adı"), urunadi_);
            form->addRow(QStringLiteral("Toplam Tutar"), borc_);
            form->addRow(QStringLiteral("KDV"), kdv_);
            form->addRow(QStringLiteral("Adet"), adet_);
            auto* picks = new QGridLayout;
            const char16_t* names[] = {u"MASAÜSTÜ",  u"SMS",    u"OPTİK FORM", u"OPTİK OKUYUCU", u"PARMAKİZİ",
                                       u"BİLGİSAYAR", u"HİZMET", u"VERSİYON",   u"DURASTEL",      u"ONLİNESINAV"};
            for (int i = 0; i < 10; ++i) {
                const QString caption = QString::fromUtf16(names[i]);
                auto* b = platform::ui::plainButton(page, caption, QStringLiteral("urun%1").arg(i + 1));
                // Two rows of five: button 8 has i = 7 and lands in row 1, column 2.
                picks->addWidget(b, i / 5, i % 5);
                // The caption is captured by value because the click comes long after the loop
                // variable is gone. The focus moves on to the amount, the next thing to type.
                connect(b, &QPushButton::clicked, this, [this, caption] {
                    urunadi_->setText(caption);
                    borc_->setFocus();
                });
            }
            form->addRow(picks);
        } else if (k == 2) {
            alacak_ = amount(page, "alacak");
            faturano_ = entry(page, "faturano", 10);
            form->addRow(QStringLiteral("Tahsil Edilen Miktar"), alacak_);
            form->addRow(QStringLiteral("Fatura/Makbuz No"), faturano_);
            auto* options = new QGroupBox(page);
            auto* ol = new QHBoxLayout(options);
            // The position is what gets stored, as option number i + 1, so "KK" at index 6 is
            // option 7. Removing or reordering an entry, even a blank one, would change the
            // meaning of the numbers after it.
            const char16_t* captions[] = {u" ", u"B", u"C", u"H", u"Ş", u"F", u"KK", u"MailOrder", u" ", u" "};
            for (int i = 0; i < 10; ++i) {
                // Radio buttons with the same parent exclude each other, so the shared group box
                // is what keeps the choice to one.
                auto* r = new QRadioButton(QString::fromUtf16(captions[i]), options);
                r->setObjectName(QStringLiteral("odeme%1").arg(i + 1));
                payment_ << r;
                ol->addWidget(r);
            }
            // Starting with option 1 checked means save() finds a choice even if the user never
            // touches the group.
            payment_.first()->setChecked(true);
            form->addRow(options);
        }
        Page p;
        p.aciklama = entry(page, "aciklama", 100);
        p.gorusulen = entry(page, "gorusulen", 20);
        p.telefon = entry(page, "telefon", 15);
        form->addRow(QStringLiteral("Açıklama"), p.aciklama);
        form->addRow(QStringLiteral("Görüşülen Kişi"), p.gorusulen);
        form->addRow(QStringLiteral("Telefon no"), p.telefon);
        auto* save = new QPushButton(QStringLiteral("Kaydet"), page);
        save->setObjectName(QStringLiteral("kaydet%1").arg(k));
        // Push buttons in a dialog become the default on focus unless this is off. With it off,
        // Enter stays tied to the save button of the enabled page.
        save->setAutoDefault(false);
        if (k == kind_) save->setDefault(true);
        form->addRow(save);
        connect(save, &QPushButton::clicked, this, &Form_00_xacik::save);
        // Appended in page order, which is what lets save() find the page of kind k at index k -
        // 1.
        common_ << p;
        pages_->addTab(page, k <= G.islemler.size() ? G.islemler[k - 1] : QString());
        // The tab must have been added before it can be disabled. Only the page of the chosen kind
        // stays open to the user, so the kind can't be changed inside the form.
        pages_->setTabEnabled(k - 1, k == kind_);
    }
    pages_->setCurrentIndex(kind_ - 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    top->addLayout(bottom);
    tarih_->setFocus();
    resize(720, 480);
}

// A failed read shows the notice on the parent, as this form never becomes visible, and the caller
// gets the same result as from a cancelled dialog.
int Form_00_xacik::exec()
{
    if (!readable_) {
        platform::ui::notice(parentWidget(), QStringLiteral("sql bağlantı hatası"), 0);
        return QDialog::Rejected;
    }
    return Form::exec();
}

// Fields that don't belong to the kind keep the defaults of Transaction: a kind 2 entry has borc
// 0, and kinds 3 to 5 carry only the date, the time and the three common texts.
void Form_00_xacik::save()
{
    Transaction t;
    t.kind = kind_;
    t.tarih = tarih_->text();
    t.saat = saat_->text();
    const Page& p = common_[kind_ - 1];
    t.aciklama = p.aciklama->text();
    t.gorusulen = p.gorusulen->text();
    t.telefon = p.telefon->text();
    if (kind_ == 1) {
        t.urunadi = urunadi_->text();
        t.borc = borc_->value();
        t.kdv = kdv_->value();
        t.smsmik = adet_->value();
    } else if (kind_ == 2) {
        t.alacak = alacak_->value();
        t.faturano = faturano_->text();
        for (int i = 0; i < payment_.size(); ++i)
            if (payment_[i]->isChecked()) t.odeme = i + 1;
    }
    saveTransaction(t);
    // saveTransaction returns nothing, so g().hata has to be read right after it, before another
    // call can overwrite it. The text "0" means success and closes the form; anything else is
    // shown and the form stays open with its entries.
    if (g().hata == u"0") accept();
    else platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
}

// The initializer runs at program start and makes the form available by name. The constant itself
// is never read, hence the attribute.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xacik"), [](QWidget* p) { return new Form_00_xacik(p); });

}  // namespace customers::forms
