/*
 * Counts the students of the register by the values of one column and shows the result as a grid
 * with a filter button on each line. The constructor does the counting: it copies kStudents to
 * kCountCopy, derives the kind of the column from the copy and builds the lines in kCounts. That
 * cursor then serves the grid, the printout and filterLine. The column and its heading come from
 * the globals suz_alan and suz_baslik, which are read again on filtering and printing, so they
 * must keep their values while the popup is open.
 */
#include "students/forms/00_rapor.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/table/resultset.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"
#include "students/register.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace students::forms {

namespace {

[[maybe_unused]] const bool registered = platform::ui::registerForm(
    QStringLiteral("00_rapor"), [](QWidget* parent) { return new Form_00_rapor(parent); });

// The layout's name within core::workdir(), which print passes along when opening it.
const QString kCountLayout = QStringLiteral("webyazici1\\ogrencisayi2");

}  // namespace

Form_00_rapor::Form_00_rapor(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_rapor"));
    const QString heading = g().suz_baslik;
    // Opened without a heading (never from the register's buttons) it still names itself.
    setWindowTitle(heading.trimmed().isEmpty() ? QStringLiteral("Öğrenci Sayıları") : heading);

    platform::ResultSet& list = platform::cursor(kStudents);
    platform::ResultSet& copy = platform::cursor(kCountCopy);
    // The copy must be filled before countKind and buildCounts, as both work on it and not on the
    // register's list. kind_ is kept because filterLine needs it to turn a line back into a value.
    copyWholeList(list, copy);
    kind_ = countKind(copy, g().suz_alan);
    platform::ResultSet& counts = platform::cursor(kCounts);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("baslik"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    top->addWidget(title, 1);
    top->addWidget(makeCloseButton());
    root->addLayout(top);

    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("sayilar"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new platform::ui::ResultSetModel(this);
    root->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Öğrenci"), this));
    countBox_ = platform::ui::displayField(this, QStringLiteral("sayac"));
    bottom->addWidget(countBox_);
    bottom->addStretch(1);
    auto* printButton = platform::ui::plainButton(this, QStringLiteral("  Öğrenci Sayıları"), QStringLiteral("yazdir"));
    connect(printButton, &QPushButton::clicked, this, &Form_00_rapor::print);
    bottom->addWidget(printButton);
    root->addLayout(bottom);

    // The callback writes to countBox_, so that box has to exist before the counting starts.
    // Afterwards the number of copied rows replaces whatever the callback wrote last.
    buildCounts(copy, g().suz_alan, counts, [this](int n) { countBox_->setText(QString::number(n)); });
    countBox_->setText(QString::number(copy.count()));

    const QFontMetrics fm = fontMetrics();
    // W is among the widest letters, so two thirds of a run of them is enough for ordinary text:
    // 300 pixels of W give a column of 200. Other kinds get the room of a date plus one digit.
    const int valueWidth = kind_ == CountKind::Text ? fm.horizontalAdvance(QString(kCountTextWidth, u'W')) * 2 / 3
                                                    : fm.horizontalAdvance(QStringLiteral("00/00/00000"));
    const int numberWidth = fm.horizontalAdvance(QStringLiteral("Toplam00"));
    const int buttonWidth = fm.horizontalAdvance(QStringLiteral("Filtrele")) + 24;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // The order matters: "tusbas" is column 6 counted from 0, and the loop below puts its buttons
    // at that index. A column inserted before it means changing the 6 as well.
    model_->setResultSet(&counts, {{QStringLiteral("sira"), QStringLiteral("Sıra"), numberWidth, right},
                                   {QStringLiteral("raporadi"), heading, valueWidth},
                                   {QStringLiteral("toplam"), QStringLiteral("Toplam"), numberWidth, right},
                                   {QStringLiteral("erkek"), QStringLiteral("Erkek"), numberWidth, right},
                                   {QStringLiteral("bayan"), QStringLiteral("Bayan"), numberWidth, right},
                                   {QStringLiteral("bos"), QStringLiteral("Boş"), numberWidth, right},
                                   {QStringLiteral("tusbas"), QString(), buttonWidth}});
    platform::ui::setupGrid(grid_, model_);
    // The keyboard goes from the grid through its "Filtrele" buttons to the print button.
    QWidget* previous = grid_;
    for (int r = 0; r < model_->rowCount(); ++r) {
        auto* b = platform::ui::plainButton(grid_, QStringLiteral("Filtrele"), QStringLiteral("filtrele%1").arg(r + 1));
        // r is captured by value, so each button keeps its own grid position; filterLine
        // translates it into a row of kCounts.
        connect(b, &QPushButton::clicked, this, [this, r] { filterLine(r); });
        grid_->setIndexWidget(model_->index(r, 6), b);
        setTabOrder(previous, b);
        previous = b;
    }
    // With no lines previous is still the grid, and the tab key goes from there straight to the
    // print button.
    setTabOrder(previous, printButton);
    // Adds up header, frame, scroll bar and columns, so that the grid cannot be made too narrow to
    // show its buttons without scrolling sideways.
    int width = grid_->verticalHeader()->width() + 2 * grid_->frameWidth() + grid_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c) width += grid_->columnWidth(c);
    grid_->setMinimumWidth(width);
    resize(width + 40, 480);

    if (counts.goFirst()) platform::ui::syncCurrent(grid_, model_);
    grid_->setFocus();
}

// Narrows the register's own list, not the copy, to the value of one line and closes the popup as
// accepted. A position without a row does nothing and leaves the popup open.
void Form_00_rapor::filterLine(int gridRow)
{
    const platform::ResultSet& counts = platform::cursor(kCounts);
    const int row = model_->rowOf(gridRow);
    if (row < 0) return;
    platform::ResultSet& list = platform::cursor(kStudents);
    applyCountFilter(list, g().suz_alan, g().suz_baslik, countLineValue(counts, row, kind_));
    accept();
}

// Prints the counts already in kCounts without counting again. If the layout cannot be opened, the
// reason is shown and the popup stays usable.
void Form_00_rapor::print()
{
    QString error;
    auto layout = platform::report::Layout::open(core::workdir(), kCountLayout, &error);
    if (!layout) {
        platform::ui::warn(this, QStringLiteral("Yazdırılamadı"), error);
        return;
    }
    // The layout is moved into the renderer and must not be used after this line.
    platform::report::Renderer r(std::move(*layout));
    r.setBasePath(core::workdir());
    r.setDataSource(kCounts);
    r.setVariable(QStringLiteral("suz_baslik"), g().suz_baslik);
    platform::ui::previewReport(this, r, g().suz_baslik);
}

}  // namespace students::forms
