/*
 * Sums SMS purchases and sales per period in an upper grid and shows the rows behind one period in
 * a lower one. The constructor derives the base rows hhh from sql_hareket once; compute() builds
 * tablo from them for the chosen mode, and a double-click has details() build ayrinti from the
 * same rows. Because hhh is not rebuilt, the base rows must be ready before compute() first runs.
 */
#include "customers/forms/00_xtablo.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "customers/customers.h"
#include "customers/forms/customer_widgets.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace customers::forms {

namespace {
platform::ResultSet& cur(const char* name) { return platform::cursor(QString::fromLatin1(name)); }
}  // namespace

Form_00_xtablo::Form_00_xtablo(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_xtablo"));
    cur("hhh") = smsRows(cur("sql_hareket"));
    // An empty set with the columns of hhh, so the lower grid has its structure before the first
    // double-click.
    cur("ayrinti") = platform::ResultSet(cur("hhh").columns());

    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    const std::pair<const char*, const char*> modes[] = {{"Gün", "gun"}, {"Ay", "ay"}, {"Tüm", "tum"}};
    for (const auto& [caption, mode] : modes) {
        auto* b = platform::ui::plainButton(this, QString::fromUtf8(caption), QString::fromLatin1(mode));
        row->addWidget(b);
        const QString m = QString::fromLatin1(mode);
        // The mode is copied to m for the capture: before C++20 a lambda cannot capture a
        // structured binding.
        connect(b, &QPushButton::clicked, this, [this, m] { compute(m); });
    }
    row->addStretch(1);
    row->addWidget(makeCloseButton());
    top->addLayout(row);
    tableModel_ = new platform::ui::ResultSetModel(this);
    // No columns are given here, because compute() sets them together with the data when it is
    // called below.
    table_ = makeGrid(this, QStringLiteral("tablo"), tableModel_, &cur("tablo"), {});
    top->addWidget(table_, 1);
    detailModel_ = new platform::ui::ResultSetModel(this);
    detail_ = makeGrid(this, QStringLiteral("ayrinti"), detailModel_, &cur("ayrinti"), {});
    top->addWidget(detail_, 1);
    connect(table_, &QTableView::doubleClicked, this, [this] { details(); });
    compute(QStringLiteral("ay"));
    table_->setFocus();
    setProperty(platform::ui::kOwnFirstFocus, QStringLiteral("the table is what the screen shows; the period buttons only change it"));
    resize(1200, 760);
}

// The three cursors this form fills are closed; sql_hareket, its source, is not closed here.
Form_00_xtablo::~Form_00_xtablo()
{
    for (const char* n : {"hhh", "tablo", "ayrinti"}) platform::CursorRegistry::instance().close(QString::fromLatin1(n));
}

// Replaces the contents of tablo from the unchanged hhh, so the modes can be switched in any order
// and none builds on the result of another. The model is given the result set again because rows
// and headings have both changed.
void Form_00_xtablo::compute(const QString& mode)
{
    const core::InstallSettings& s = core::installSettings();
    cur("tablo") = smsTable(cur("hhh"), mode, s.customerSupplier, s.customerExcluded);
    setWindowTitle(mode);
    tableModel_->setResultSet(&cur("tablo"),
                              gridColumns({{"sira", u"SIRA"},
                                           {"donemn", u"DÖNEM_N"},
                                           {"donemc", u""},
                                           {"mik1", u"ALINAN ADET"},
                                           {"mik2", u"SATILAN ADET"},
                                           {"mik3", u"Adet Fark"},
                                           {"tut1", u"Alışlar Tutarı"},
                                           {"tut2", u"Satışlar Tutarı"},
                                           {"tut3", u"Tutar Fark"},
                                           {"xgun", u"Gün"},
                                           {"xay", u"Ay"},
                                           {"xyil", u"Yıl"}}));
    // The period column is headed by the mode.
    QList<platform::ui::GridColumn> cols = tableModel_->gridColumns();
    // Index 2 is donemc, the third pair in the list above, which has an empty caption until now.
    // Moving the pairs means changing this index too.
    cols[2].caption = mode;
    tableModel_->setResultSet(&cur("tablo"), cols);
    fitGrid(table_);
    platform::ui::syncCurrent(table_, tableModel_);
}

// Takes year and month from the current row of tablo and selects the matching rows of hhh. With no
// current row it returns early and the lower grid keeps what it showed.
void Form_00_xtablo::details()
{
    platform::ResultSet& t = cur("tablo");
    if (!t.hasCurrent()) return;
    cur("ayrinti") = smsDetails(cur("hhh"), core::g().ak_liste, t.field(u"xyil").toInt(), t.field(u"xay").toInt());
    detailModel_->setResultSet(&cur("ayrinti"));
    fitGrid(detail_);
}

[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_xtablo"), [](QWidget* p) { return new Form_00_xtablo(p); });

}  // namespace customers::forms
