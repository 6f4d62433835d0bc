/*
 * Shows the daily cash table with a detail button in each row, and a second window with the
 * figures and entries of the chosen day. The first form builds tablo2 and displays it; a click
 * makes that row current, builds the day's detail and opens the second form by name. Nothing is
 * passed between the forms directly: the second reads the date and figures from the global state
 * and the entries from the cursor ayrinti, so buildDayDetail has to run before it opens.
 */
#include "accounting/forms/muh_gunson.h"

#include "accounting/account.h"
#include "accounting/day_end.h"
#include "accounting/forms/money_model.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace {

// Registered at program start under the names openForm uses; detail relies on the second one.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("muh_gunson"), [](QWidget* p) { return new Form_muh_gunson(p); }) &&
    platform::ui::registerForm(QStringLiteral("muh_gunson2"), [](QWidget* p) { return new Form_muh_gunson2(p); });

// Serves both forms, as column headings in the table and as row labels in the detail. The order
// must match the columns array below and the rows of a_gg.
const char16_t* const kCaptions[] = {u"Öğrenci Geliri", u"Diğer Gelir", u"Toplam Gelir", u"Personel Gideri",
                                     u"Genel Gider",    u"Toplam Gider", u"Günlük Kasa"};

}  // namespace

// The table is built before the model is attached, as the loop below makes one button for each row
// present at that time. A failed build still opens the window.
Form_muh_gunson::Form_muh_gunson(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_gunson"));
    setWindowTitle(QStringLiteral("Günlük Kasa İşlemleri"));
    QString failure;
    const bool ok = accounting::buildDayTable(&failure);

    auto* layout = new QVBoxLayout(this);
    model_ = new accounting::MoneyModel(this);
    QList<platform::ui::GridColumn> cols{{QStringLiteral("TARIHd"), QStringLiteral("Tarih"), 85}};
    const char16_t* const columns[] = {u"GELIR1", u"GELIR2", u"GELIR3", u"GIDER1", u"GIDER2", u"GIDER3", u"kasa1"};
    for (int i = 0; i < 7; ++i) cols.append({QString::fromUtf16(columns[i]), QString::fromUtf16(kCaptions[i]), 110});
    cols.append({QStringLiteral("kasa2"), QStringLiteral("Genel Kasa"), 120});
    // Repeats the date field under an empty heading only to have a cell in each row; the detail
    // buttons set below cover it.
    cols.append({QStringLiteral("TARIHd"), QString(), 70});
    model_->setResultSet(&platform::cursor(QStringLiteral("tablo2")), cols);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("tablo"));
    platform::ui::setupGrid(grid_, model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    auto* close = makeCloseButton();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    QList<QWidget*> chain{grid_};
    for (int r = 0; r < model_->rowCount(); ++r) {
        auto* b = platform::ui::plainButton(grid_, QStringLiteral("Detay"), QStringLiteral("detay%1").arg(r + 1));
        // Captures the grid row by value. detail turns it into a table row through the model when
        // clicked.
        connect(b, &QPushButton::clicked, this, [this, r] { detail(r); });
        grid_->setIndexWidget(model_->index(r, model_->columnCount() - 1), b);
        chain << b;
    }
    chain << close;
    // Tab moves from the grid through the detail buttons from top to bottom and ends at the close
    // button.
    for (int i = 1; i < chain.size(); ++i) setTabOrder(chain[i - 1], chain[i]);
    // Sums the column widths and adds 60: 85 + 7 * 110 + 120 + 70 + 60 gives 1105.
    int width = 60;
    for (const auto& c : cols) width += c.width;
    resize(width, 520);
    grid_->setFocus();
    // Left to the end so that the window is complete when the message appears.
    if (!ok) platform::ui::notice(this, failure, 3);
}

void Form_muh_gunson::detail(int gridRow)
{
    auto& t = platform::cursor(QStringLiteral("tablo2"));
    const int row = model_->rowOf(gridRow);
    // A negative result means the grid row has no table row behind it, so no detail is built or
    // opened.
    if (row < 0) return;
    t.setCurrent(row);
    accounting::buildDayDetail(row);
    openForm(QStringLiteral("muh_gunson2"));
}

Form_muh_gunson2::Form_muh_gunson2(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("muh_gunson2"));
    setWindowTitle(QStringLiteral("Günlük Kasa Ayrıntısı"));
    const auto& G = g();
    auto* layout = new QVBoxLayout(this);
    auto* day = new QLabel(platform::dateText(G.ak_tarih.toDate()), this);
    day->setObjectName(QStringLiteral("tarih"));
    QFont f = day->font();
    f.setBold(true);
    day->setFont(f);
    layout->addWidget(day);
    auto* figures = new QGridLayout;
    layout->addLayout(figures);
    for (int k = 0; k < G.odeme.size() && k < 7; ++k) figures->addWidget(new QLabel(G.odeme[k], this), 0, 2 + k);
    for (int i = 0; i < 7; ++i) {
        figures->addWidget(new QLabel(QString::fromUtf16(kCaptions[i]), this), i + 1, 0);
        QLineEdit* v = platform::ui::displayField(this, QStringLiteral("rakam%1").arg(i + 1));
        v->setAlignment(Qt::AlignRight);
        // a_gg is a flat list with eight values to a row, and the last of each eight is shown:
        // index 7 for the first caption, 23 for the third and 55 for the seventh.
        v->setText(accounting::moneyText(platform::Decimal::fromVariant(G.a_gg.value(i * 8 + 7))));
        figures->addWidget(v, i + 1, 1);
    }
    auto* model = new accounting::MoneyModel(this);
    model->setResultSet(&platform::cursor(QStringLiteral("ayrinti")), {{QStringLiteral("miktar"), QStringLiteral("Miktar"), 100},
                                                                      {QStringLiteral("odemetur"), QStringLiteral("Ödeme Şekli"), 100},
                                                                      {QStringLiteral("aciklama"), QStringLiteral("Açıklama"), 420},
                                                                      {QStringLiteral("islem"), QStringLiteral("İşlem"), 120}});
    auto* grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("ayrinti"));
    platform::ui::setupGrid(grid, model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(grid, 1);
    auto* bottom = new QHBoxLayout;
    auto* printButton = platform::ui::plainButton(this, QStringLiteral("Yazıcı"), QStringLiteral("yazici"));
    connect(printButton, &QPushButton::clicked, this, &Form_muh_gunson2::print);
    bottom->addStretch(1);
    bottom->addWidget(printButton);
    bottom->addWidget(makeCloseButton(QStringLiteral("X")));
    layout->addLayout(bottom);
    resize(820, 560);
    grid->setFocus();
}

// Prints the detail already built for the day on show. If the report cannot be made, the reason is
// shown and the window stays open.
void Form_muh_gunson2::print()
{
    QString error;
    auto r = accounting::dayDetailReport(&error);
    if (!r) {
        platform::ui::warn(this, QStringLiteral("Rapor"), error);
        return;
    }
    platform::ui::previewReport(this, *r, QStringLiteral("Günlük Kasa İşlemleri"));
}
