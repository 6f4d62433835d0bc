/*
 * Loads one of three account tables and shows it with a set of buttons on each row. The
 * constructor picks the table from degisken5, has loadAccountReport fill it for the group in
 * a_kessilad, and attaches the model; placeButtons() then lays the buttons over the last columns.
 * A press runs detail(), which builds the list for that row in sil2, leaves kind and headings in
 * globals and opens muh_rapor2. withoutAccount() is separate and previews a report of its own.
 */
#include "accounting/forms/muh_rapor1.h"

#include "accounting/forms/money_model.h"
#include "accounting/report_lists.h"
#include "accounting/reports.h"
#include "core/globals.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using accounting::MoneyModel;

namespace {

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_rapor1"), [](QWidget* p) { return new Form_muh_rapor1(p); });

// kind selects the list that buildDetail makes and the columns muh_rapor2 shows; title becomes
// that form's heading. The position in an array is the position of the button in the row.
struct Button {
    const char16_t* caption;
    int kind;
    const char16_t* title;
};
// Four entries, matching the four button columns of the general table. The daily and monthly sets
// have three, without kind 1, so a longer or shorter set needs the counts in the constructor and
// in placeButtons() changed too.
const Button kGeneral[] = {{u"Öğrenciler", 1, u"GENEL BORÇ LİSTESİ"},
                           {u"Tahsilatlar", 2, u"TAHSİLAT RAPORU (Ödeme Tarihi Sıralı)"},
                           {u"Taksitler", 3, u"TAKSİTLER RAPORU (Vade Tarihi Sıralı)"},
                           {u"Gecikenler", 4, u"GECİKMİŞ ÖDEME RAPORU (Vade Tarihi Sıralı)"}};
const Button kDaily[] = {{u"Taksitler", 3, u"GÜNLÜK TAKSİTLER RAPORU"},
                         {u"Tahsilatlar", 2, u"GÜNLÜK TAHSİLAT RAPORU"},
                         {u"Gecikenler", 4, u"GÜNLÜK GECİKMİŞ ÖDEME RAPORU"}};
const Button kMonthly[] = {{u"Taksitler", 3, u"AYLIK TAKSİTLER RAPORU (Vade Tarihi Sıralı)"},
                           {u"Tahsilatlar", 2, u"AYLIK TAHSİLAT RAPORU (Ödeme Tarihi Sıralı)"},
                           {u"Gecikenler", 4, u"AYLIK GECİKMİŞ ÖDEME RAPORU (Vade Tarihi Sıralı)"}};

}  // namespace

Form_muh_rapor1::Form_muh_rapor1(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_rapor1"));
    auto& G = core::g();
    setWindowTitle(G.baslik.toString().isEmpty() ? QStringLiteral("Genel Muhasebe Raporları") : G.baslik.toString());
    // Out-of-range values settle on the nearest table: an unset 0 gives the general one, a 7 the
    // monthly one.
    table_ = std::clamp(G.degisken5.toInt(), 1, 3);
    G.degisken1 = 0;
    G.ilktar = QDate();
    G.sontar = QDate::currentDate();

    QList<platform::ui::GridColumn> cols;
    int buttons = 4;
    if (table_ == 1) {
        tableName_ = QStringLiteral("geneltablo");
        cols = {{QStringLiteral("kayit_grup"), QStringLiteral("KAYIT GRUBU"), 220},
                {QStringLiteral("ucret_grup"), QStringLiteral("ÜCRET GRUBU"), 140},
                {QStringLiteral("sayi"), QStringLiteral("SAYI"), 50},
                {QStringLiteral("toplam"), QStringLiteral("TOPLAM"), 110},
                {QStringLiteral("odenen"), QStringLiteral("ÖDENEN"), 110},
                {QStringLiteral("kalan"), QStringLiteral("KALAN"), 110},
                {QStringLiteral("geciken"), QStringLiteral("GECİKME"), 110}};
    } else {
        tableName_ = table_ == 2 ? QStringLiteral("gunluktablo") : QStringLiteral("ayliktablo");
        const bool daily = table_ == 2;
        // The first column is what tells the rows apart: a daily row shows its date from tarih, a
        // monthly row its period from rez2.
        cols = {{daily ? QStringLiteral("tarih") : QStringLiteral("rez2"), daily ? QStringLiteral("Tarih") : QStringLiteral("Dönem"), 90},
                {QStringLiteral("sayi"), daily ? QStringLiteral("Sayı") : QStringLiteral("Sayı"), 50},
                {QStringLiteral("toplam"), daily ? QStringLiteral("Tahsil Edilmesi Gereken") : QStringLiteral("Taksitler Toplamı"), 150},
                {QStringLiteral("odenen"), QStringLiteral("Ödenmiş Miktarı"), 120},
                {QStringLiteral("kalan"), daily ? QStringLiteral("Kalan Miktar") : QStringLiteral("Ödenecek Miktar"), 120},
                {QStringLiteral("geciken"), QStringLiteral("Gecikmiş Ödeme"), 120},
                {QStringLiteral("tahsilat"), QStringLiteral("Tahsilat Toplamı"), 120}};
        buttons = 3;
    }
    // These columns exist to hold buttons and must stay at the end, since placeButtons() counts
    // back from the last column to find them.
    for (int i = 1; i <= buttons; ++i) cols.append({QStringLiteral("tus%1").arg(i), QStringLiteral("Detay"), 100});

    // Runs before the model is attached, so the grid and its buttons are laid over the loaded
    // rows. A failure is kept in ok and told at the end, when the form is fully built.
    const bool ok = accounting::loadAccountReport(G.a_kessilad.toInt(), table_, QDate::currentDate());

    auto* layout = new QVBoxLayout(this);
    model_ = new MoneyModel(this);
    model_->setResultSet(&platform::cursor(tableName_), cols);
    if (table_ == 1)
        model_->setRowColour([](const platform::ResultSet& rs, int row) {
            // Decimal is a scaled integer, so the raw value is divided by kOne to get the plain
            // number: a renk of 1 has the raw value kOne and gives 1, light grey. 0 gives red and
            // other values white.
            const int renk = rs.number(row, rs.columnIndex(u"renk")).rounded(0).raw() / platform::Decimal::kOne;
            return renk == 0 ? QColor(Qt::red) : renk == 1 ? QColor(211, 211, 211) : QColor(Qt::white);
        });
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("tablo"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    auto* without = platform::ui::plainButton(this, QStringLiteral("Muhasebesi Olmayanlar"), QStringLiteral("muhasebesiz"));
    connect(without, &QPushButton::clicked, this, &Form_muh_rapor1::withoutAccount);
    bottom->addWidget(without);
    bottom->addStretch(1);
    bottom->addWidget(makeCloseButton());
    layout->addLayout(bottom);

    int width = 60;
    for (const auto& c : cols) width += c.width;
    resize(width, 520);
    // Has to follow setResultSet, because it takes its row and column counts from the model.
    placeButtons();
    if (!ok) platform::ui::notice(this, G.hata, 3);
}

void Form_muh_rapor1::placeButtons()
{
    const Button* set = table_ == 1 ? kGeneral : table_ == 2 ? kDaily : kMonthly;
    const int n = table_ == 1 ? 4 : 3;
    // With seven data columns and four buttons the general table has 11 columns, so the buttons
    // start at index 7; the other tables have 10 and three buttons, which gives 7 as well.
    const int first = model_->columnCount() - n;
    QList<QWidget*> chain{grid_};
    for (int r = 0; r < model_->rowCount(); ++r) {
        for (int b = 0; b < n; ++b) {
            auto* btn = platform::ui::plainButton(grid_, QString::fromUtf16(set[b].caption),
                                                  QStringLiteral("satir%1_%2").arg(r + 1).arg(b + 1));
            // Kind, title and row are captured by value, so each button keeps its own after the
            // loop has moved on.
            const int kind = set[b].kind;
            const QString title = QString::fromUtf16(set[b].title);
            connect(btn, &QPushButton::clicked, this, [this, r, kind, title] { detail(r, kind, title); });
            grid_->setIndexWidget(model_->index(r, first + b), btn);
            chain << btn;
        }
    }
    // Both are looked up by object name and so must exist already. A name that is not found yields
    // null, and the loop below skips the pairs it belongs to.
    chain << findChild<QPushButton*>(QStringLiteral("muhasebesiz")) << findChild<QPushButton*>(QStringLiteral("kapat"));
    for (int i = 1; i < chain.size(); ++i)
        if (chain[i - 1] && chain[i]) setTabOrder(chain[i - 1], chain[i]);
}

// Drops the heading detail() set for the last list, so that it does not linger; muh_rapor2 falls
// back to its own title when baslik1 is empty.
void Form_muh_rapor1::activate() { core::g().baslik1 = QString(); }

void Form_muh_rapor1::detail(int gridRow, int listKind, const QString& title)
{
    auto& G = core::g();
    // The grid position is translated to the row of the result set, which is what buildDetail
    // expects; a negative answer means there is no such row.
    const int row = model_->rowOf(gridRow);
    if (row < 0) return;
    G.baslik1 = title;
    G.degisken1 = listKind;
    // sil2 has to be ready before openForm, since muh_rapor2 takes its columns' values, totals and
    // class choices from it while being built.
    const accounting::DetailTitles t =
        accounting::buildDetail(table_, platform::cursor(tableName_), row, listKind, platform::cursor(QStringLiteral("muh0")),
                                G.ucretgrup, platform::cursor(QStringLiteral("sil2")));
    G.baslik2 = t.kayit;
    G.baslik3 = t.ucret;
    G.baslik4 = t.donem;
    openForm(QStringLiteral("muh_rapor2"));
}

void Form_muh_rapor1::withoutAccount()
{
    // The list is made afresh at each press: sil3 is shared, and muh_rapor2 fills the same set for
    // its export and SMS lists.
    accounting::studentsWithoutAccount(platform::cursor(QStringLiteral("cur_muhasebe")), platform::cursor(QStringLiteral("ogr0")),
                                       platform::cursor(QStringLiteral("sil3")));
    QString error;
    auto r = accounting::withoutAccountReport(&error);
    // No report means it could not be prepared, and error then holds the text to show.
    if (!r) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, *r, QStringLiteral("Muhasebesi Olmayanlar"));
}
