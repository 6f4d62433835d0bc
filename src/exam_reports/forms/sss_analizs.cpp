/*
 * Compares averages of an exam in a grid that the user can sort, print or export. A changed
 * average setting only turns the settings box red; show_ then calls sinifbasariYap with the ticks
 * and grouping and binds the grid again. Sorting, printing and exporting work on the shared
 * "sinifbasari" cursor, so they act on what the last show_ left there, not on settings changed
 * since. The side list mirrors the shared "yazsecim" cursor row for row and writes its ticks
 * straight back.
 */
#include "exam_reports/forms/sss_analizs.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "exam_reports/averages_compare.h"
#include "exam_reports/item_analysis.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/save_dialog.h"
#include "platform/ui/widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

using core::g;
using platform::ResultSet;

namespace sinav::forms {

namespace {

// Runs during static initialisation, so the form can be opened by name. Nothing reads the
// constant; it exists for its initialiser.
[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("sss_analizs"), [](QWidget* p) { return new Form_sss_analizs(p); });

// Both sheets select by the object name "ayarlar", which the constructor gives the settings box.
// With another name there, neither colour would appear.
const QString kGrey = QStringLiteral("QGroupBox#ayarlar { background-color: rgb(235,233,237); }");
const QString kRed = QStringLiteral("QGroupBox#ayarlar { background-color: rgb(255,20,15); }");

}  // namespace

Form_sss_analizs::Form_sss_analizs(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("sss_analizs"));
    setWindowTitle(QStringLiteral("KARŞILAŞTIRMALAR"));
    setEscCloses(true);
    // Stays ahead of the widgets, because the rest of the constructor reads G.kriter, G.dbfalan,
    // "yazsecim" and "sinifbasari".
    karsilastirmaHazirla();
    const auto& G = g();

    auto* top = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("KARŞILAŞTIRMALAR"), this);
    QFont tf = title->font();
    tf.setBold(true);
    tf.setPointSize(12);
    title->setFont(tf);
    top->addWidget(title);
    top->addWidget(new QLabel(sinavBaslik1(), this));
    top->addWidget(new QLabel(sinavBaslik2(), this));

    settings_ = new QGroupBox(this);
    settings_->setObjectName(QStringLiteral("ayarlar"));
    settings_->setStyleSheet(kGrey);
    auto* sl = new QHBoxLayout(settings_);
    genel_ = new QCheckBox(QStringLiteral("Genel Ortalama"), settings_);
    okul_ = new QCheckBox(QStringLiteral("Okul Ortalamaları"), settings_);
    grouping_ = new QComboBox(settings_);
    grouping_->setObjectName(QStringLiteral("grup"));
    grouping_->addItems({QStringLiteral("SINIF"), QStringLiteral("BÖLÜM")});
    sinif_ = new QCheckBox(QStringLiteral("Ortalamaları"), settings_);
    sinif_->setObjectName(QStringLiteral("sinifort"));
    genel_->setObjectName(QStringLiteral("genel"));
    okul_->setObjectName(QStringLiteral("okulort"));
    sort_ = new QComboBox(settings_);
    sort_->setObjectName(QStringLiteral("siralama"));
    sort_->addItems(G.kriter);
    // A long criterion does not widen the window beyond the screen.
    sort_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sort_->setMinimumContentsLength(20);
    auto* goster = platform::ui::plainButton(settings_, QStringLiteral("Göster"), QStringLiteral("goster"));
    sl->addWidget(genel_);
    sl->addWidget(okul_);
    sl->addWidget(grouping_);
    sl->addWidget(sinif_);
    sl->addWidget(new QLabel(QStringLiteral("Sıralama kriteri"), settings_));
    sl->addWidget(sort_, 1);
    sl->addWidget(goster);
    top->addWidget(settings_);
    // These connections come after the combo boxes are filled. Adding the first item to an empty
    // box makes index 0 current and emits currentIndexChanged, which would mark the settings stale
    // and call sortBy while model_ is still null.
    for (QCheckBox* c : {genel_, okul_, sinif_}) connect(c, &QCheckBox::toggled, this, [this] { markStale(); });
    connect(grouping_, &QComboBox::currentIndexChanged, this, [this] { markStale(); });
    // Sort entries count from 1 and combo indexes from 0, so picking G.kriter[1] at index 1 calls
    // sortBy(2).
    connect(sort_, &QComboBox::currentIndexChanged, this, [this](int i) { sortBy(i + 1); });
    connect(goster, &QPushButton::clicked, this, [this] { show_(); });

    auto* middle = new QHBoxLayout;
    model_ = new platform::ui::ResultSetModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("tablo"));
    grid_->setProperty(platform::ui::kWideGrid, QStringLiteral("a column for each average the user ticks"));
    rebuildGrid();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    middle->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Ortalamalar"), this));
    columns_ = new QListWidget(this);
    columns_->setObjectName(QStringLiteral("ortalamalar"));
    const ResultSet& y = platform::cursor(QStringLiteral("yazsecim"));
    // List row r stands for cursor row r, and tickColumn relies on that. Column 0 holds the tick,
    // column 1 the label, and a 2 in column 3 gives a white background instead of yellow.
    for (int r = 0; r < y.rowCount(); ++r) {
        auto* item = new QListWidgetItem(y.text(r, 1).trimmed(), columns_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(y.number(r, 0).wholePart() == 1 ? Qt::Checked : Qt::Unchecked);
        item->setBackground(y.number(r, 3).wholePart() == 2 ? QColor(255, 255, 255) : QColor(255, 255, 20));
    }
    // Connected after the loop, since setCheckState and setBackground on an item already in the
    // list would each emit itemChanged and write back to the cursor.
    connect(columns_, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { tickColumn(columns_->row(item), item->checkState() == Qt::Checked); });
    columns_->setMaximumWidth(200);
    side->addWidget(columns_, 1);
    auto* yazdir = platform::ui::plainButton(this, QStringLiteral("yazdır"), QStringLiteral("yazdir"));
    auto* excel = platform::ui::plainButton(this, QStringLiteral("Excel"), QStringLiteral("excel"));
    connect(yazdir, &QPushButton::clicked, this, [this] { print(); });
    connect(excel, &QPushButton::clicked, this, [this] { exportSheet(); });
    side->addWidget(yazdir);
    side->addWidget(excel);
    side->addWidget(makeCloseButton());
    middle->addLayout(side);
    top->addLayout(middle, 1);
    resize(1200, 640);
    genel_->setFocus();
}

void Form_sss_analizs::rebuildGrid()
{
    const auto& G = g();
    QList<platform::ui::GridColumn> cols{{QStringLiteral("okul"), QStringLiteral("OKUL"), 130},
                                         {QStringLiteral("sinif"), bolumInForce_ ? QStringLiteral("BÖLÜM") : QStringLiteral("SINIF"), 75},
                                         {QStringLiteral("ogsayi"), QStringLiteral("Mevcut"), 55}};
    for (int i = 1; i < G.dbfalan.size(); ++i) cols.append({G.dbfalan[i], G.kriter[i], 80});
    model_->setResultSet(&platform::cursor(QStringLiteral("sinifbasari")), cols);
    platform::ui::setupGrid(grid_, model_);
}

// Touches only the flag and the colour; the grid keeps its present rows until show_ runs.
void Form_sss_analizs::markStale()
{
    stale_ = true;
    settings_->setStyleSheet(kRed);
}

// Qt emits toggled only on a real change, so passing the ticks already set does not mark the
// settings stale.
void Form_sss_analizs::setTicks(bool genel, bool okullar, bool siniflar)
{
    genel_->setChecked(genel);
    okul_->setChecked(okullar);
    sinif_->setChecked(siniflar);
}

void Form_sss_analizs::setGrouping(bool bolum) { grouping_->setCurrentIndex(bolum ? 1 : 0); }

void Form_sss_analizs::show_()
{
    stale_ = false;
    settings_->setStyleSheet(kGrey);
    {
        // Without the blocker, going back to index 0 would run sortBy(1) on the old rows just
        // before they are rebuilt.
        const QSignalBlocker block(sort_);
        sort_->setCurrentIndex(0);
    }
    // Set before rebuildGrid, which takes the SINIF or BÖLÜM heading from it.
    bolumInForce_ = grouping_->currentIndex() == 1;
    sinifbasariYap(genel_->isChecked(), okul_->isChecked(), sinif_->isChecked(), bolumInForce_);
    rebuildGrid();
}

// Serves both the combo box and direct callers. From the combo box the index already equals entry
// - 1 and the first step is skipped. A direct sortBy(3) moves the box to index 2 with signals
// blocked, so the sort does not run twice.
void Form_sss_analizs::sortBy(int entry)
{
    if (sort_->currentIndex() != entry - 1) {
        const QSignalBlocker block(sort_);
        sort_->setCurrentIndex(entry - 1);
    }
    sinifbasariSirala(entry);
    model_->refresh();
    platform::ui::syncCurrent(grid_, model_);
}

// Stores the tick in "yazsecim" and brings the list item into line. A click arrives with the item
// already changed, so only the cursor is written; a direct call also changes the item, blocked so
// that itemChanged does not call back here. Rows outside the cursor are ignored.
void Form_sss_analizs::tickColumn(int row, bool on)
{
    ResultSet& y = platform::cursor(QStringLiteral("yazsecim"));
    if (row < 0 || row >= y.rowCount()) return;
    y.setValue(row, 0, on ? 1 : 0);
    if (QListWidgetItem* item = columns_->item(row); item && (item->checkState() == Qt::Checked) != on) {
        const QSignalBlocker block(columns_);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

// Returns true only if the layout opens and previewReport reports success. A layout that fails to
// open gives a warning instead. G.kriterno receives the one-based sort entry in both cases, after
// the preview has returned.
bool Form_sss_analizs::print()
{
    const int entry = sort_->currentIndex() + 1;
    yazdirHazirla(entry);
    QString error;
    bool ok = false;
    auto layout = platform::report::Layout::open(core::workdir(), QStringLiteral("webyazici1s\\sss_karsilastir"), &error);
    if (!layout) {
        platform::ui::warn(this, windowTitle(), error);
    } else {
        platform::report::Renderer r(std::move(*layout));
        r.setDataSource(QStringLiteral("sinifbasari"));
        r.setBasePath(core::workdir());
        ok = platform::ui::previewReport(this, r, windowTitle());
    }
    g().kriterno = entry;
    return ok;
}

// Hands over the whole cursor rather than the grid's column list.
void Form_sss_analizs::exportSheet()
{
    platform::ui::exportSheet(this, platform::cursor(QStringLiteral("sinifbasari")), platform::sheet::Format::Excel5,
                              QStringLiteral("İnternet dosya adı"));
}

}  // namespace sinav::forms
