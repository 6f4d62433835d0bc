/*
 * Builds the entry screen of a ledger section and leads from it to the transactions and the
 * definitions. The constructor settles the section from gg_islem, closes the open cursors, opens
 * the section's own and fills the filter lists from them. Choosing a main heading loads its sub
 * headings. The buttons pass their choices on through the shared globals, which are written before
 * the next form is opened because that form is given nothing but its name.
 */
#include "accounting/forms/ggider0.h"

#include "accounting/forms/ledger_widgets.h"
#include "accounting/ledger.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using accounting::KeyCombo;
namespace ledger = accounting::ledger;

namespace {

// One class serves both form names. The && means that the second name is registered only if the
// first registration returned true.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("ggider0"), [](QWidget* p) { return new Form_ggider0(p); }) &&
    platform::ui::registerForm(QStringLiteral("33_gg_islem_uc"),
                               [](QWidget* p) { return new Form_ggider0(p, QStringLiteral("33_gg_islem_uc")); });

}  // namespace

Form_ggider0::Form_ggider0(QWidget* parent, const QString& name) : Form(parent)
{
    setObjectName(name);
    auto& G = core::g();
    // The personnel default must be tried first; after the next line gg_islem is no longer empty.
    if (name == u"33_gg_islem_uc" && G.gg_islem.toString().isEmpty()) G.gg_islem = QStringLiteral("Personel");
    if (G.gg_islem.toString().isEmpty()) G.gg_islem = QStringLiteral("Gider");
    // A word without a section falls back to "Gider". That section must exist, since its result is
    // dereferenced even when the first lookup succeeds.
    const auto sec = ledger::section(G.gg_islem.toString()).value_or(*ledger::section(QStringLiteral("Gider")));
    const QString title = G.baslik.toString().isEmpty()
                              ? (sec.personnel() ? QStringLiteral("Personel Gider İşlemleri")
                                 : sec.word == u"Gelir" ? QStringLiteral("Diğer Gelir İşlemleri")
                                                        : QStringLiteral("Genel Gider İşlemleri"))
                              : G.baslik.toString();
    setWindowTitle(title);
    G.hata = QStringLiteral("0");
    G.ilktar = QDate();
    G.sontar = QDate();
    // Must come before openSection(), because closing afterwards would also close the lists read
    // for this screen.
    platform::CursorRegistry::instance().closeAll();
    // A failure is only remembered here and reported at the end of the constructor, once the
    // window is built.
    const bool ok = ledger::openSection(sec);

    auto* layout = new QVBoxLayout(this);
    auto* head = new QLabel(title, this);
    QFont f = head->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    head->setFont(f);
    layout->addWidget(head);

    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    ana_ = new KeyCombo(this, QStringLiteral("ana"));
    alt_ = new KeyCombo(this, QStringLiteral("alt"));
    cari_ = new KeyCombo(this, QStringLiteral("cari"));
    banka_ = new KeyCombo(this, QStringLiteral("banka"));
    kasa_ = new QComboBox(this);
    kasa_->setObjectName(QStringLiteral("kasa"));
    for (int i = 1; i <= 10; ++i) kasa_->addItem(QString::number(i));
    // The first addItem() selected "1"; clearing it means that no cash desk filter is set until
    // the user picks one.
    kasa_->setCurrentIndex(-1);
    ana_->fill(platform::cursor(QStringLiteral("cur_ana")));
    cari_->fill(platform::cursor(QStringLiteral("cur_cari")));
    banka_->fill(platform::cursor(QStringLiteral("cur_banka")));
    const QPair<QString, QComboBox*> rows[] = {{QStringLiteral("Ana Başlık"), ana_},
                                               {QStringLiteral("Alt Birim"), alt_},
                                               {QStringLiteral("Cari Adı"), cari_},
                                               {QStringLiteral("Banka Adı"), banka_},
                                               {QStringLiteral("Kasa No"), kasa_}};
    int line = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        grid->addWidget(label, line, 0);
        grid->addWidget(box, line, 1);
        auto* x = platform::ui::plainButton(this, QStringLiteral("x"), box->objectName() + QStringLiteral("Sil"));
        grid->addWidget(x, line, 2);
        // A plain copy of the pointer for the lambda, which outlives the rows array and, before
        // C++20, cannot capture a structured binding.
        QComboBox* b = box;
        connect(x, &QPushButton::clicked, this, [this, b] {
            b->setCurrentIndex(-1);
            // The sub headings listed belong to the main heading just cleared, so the list is
            // emptied and not merely unselected.
            if (b == ana_) alt_->clear();
        });
        ++line;
    }
    // activated() fires on a choice by the user, not on fill() or setCurrentIndex(), so clearing a
    // box does not reload the sub headings.
    connect(ana_, &QComboBox::activated, this, &Form_ggider0::chooseMain);

    auto* buttons = new QHBoxLayout;
    auto* go = platform::ui::plainButton(this, QStringLiteral("İşlemler"), QStringLiteral("islemler"));
    auto* defs = platform::ui::plainButton(this, sec.word + QStringLiteral(" Tanımları"), QStringLiteral("tanimlar"));
    connect(go, &QPushButton::clicked, this, &Form_ggider0::transactions);
    connect(defs, &QPushButton::clicked, this, &Form_ggider0::definitions);
    buttons->addWidget(go);
    buttons->addWidget(defs);
    if (!sec.personnel()) {
        auto* cari = platform::ui::plainButton(this, QStringLiteral("Cari Tanımları"), QStringLiteral("cariler"));
        connect(cari, &QPushButton::clicked, this, &Form_ggider0::currentAccounts);
        buttons->addWidget(cari);
    }
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    layout->addLayout(buttons);
    ana_->setFocus();
    if (!ok) platform::ui::notice(this, G.hata, 3);
}

// Reads the sub headings of the chosen key into cur_alt2x and refills the list from it; fill()
// leaves nothing chosen, so an earlier sub heading does not carry over.
void Form_ggider0::chooseMain(int index)
{
    if (index < 0) return;
    ledger::subHeadings(ana_->key(), platform::cursor(QStringLiteral("cur_alt2x")));
    alt_->fill(platform::cursor(QStringLiteral("cur_alt2x")));
}

// Copies the filters into the globals first and then reads the transactions; the list opens only
// if the read succeeds. An empty box gives an empty name and key 0.
void Form_ggider0::transactions()
{
    auto& G = core::g();
    G.ak_ana = ana_->name();
    G.ak_anano = ana_->key();
    G.ak_alt = alt_->name();
    // A sub heading counts only together with a main heading; without one its key is passed as 0.
    G.ak_altno = ana_->key() != 0 ? alt_->key() : 0;
    G.ak_cari = cari_->name();
    G.ak_carino = cari_->key();
    G.ak_banka = banka_->name();
    G.ak_bankano = banka_->key();
    // No choice is passed as a null QVariant, while a choice is passed as its text, such as "3".
    G.ak_kasa = kasa_->currentIndex() < 0 ? QVariant() : QVariant(kasa_->currentText());
    if (!ledger::readTransactions()) {
        platform::ui::notice(this, QStringLiteral("sql bağlantı hata"), 3);
        return;
    }
    openForm(QStringLiteral("33_gg_islem"));
}

// Looks the section up again from gg_islem and does nothing if the word has none, because the
// kinds and the title passed on come from the section.
void Form_ggider0::definitions()
{
    auto& G = core::g();
    const auto sec = ledger::section(G.gg_islem.toString());
    if (!sec) return;
    G.kessilad_ana = sec->definitionsKind;
    G.kessilad_alt = sec->alt;
    G.kessilad_i = sec->islem;
    G.g_kessilad = sec->definitionsKind;
    G.baslik = sec->definitionsTitle;
    openForm(QStringLiteral("33_gg_t"));
}

void Form_ggider0::currentAccounts()
{
    auto& G = core::g();
    // Saved here and put back after openForm(), so the other buttons go on working with this
    // screen's section.
    const QVariant word = G.gg_islem;
    G.g_kessilad = ledger::kCurrentAccount;
    G.baslik = QStringLiteral("Cari Tanımları");
    openForm(QStringLiteral("33_gg_b"));
    G.gg_islem = word;
}
