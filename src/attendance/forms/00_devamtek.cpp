/*
 * Shows one student's lesson rows in a grid beside an entry panel with a kind box per hour, and
 * saves the panel into the selected row. Both sides work on the shared kCurDevam cursor, which has
 * to be filled before the form is built. A change of grid row goes to selectRow(), which makes it
 * the cursor's current row and loads the panel; save() then writes to that current row. The number
 * of hours in use comes from the global maxsaat.
 */
#include "attendance/forms/00_devamtek.h"

#include "attendance/attendance.h"
#include "attendance/forms/common.h"
#include "core/globals.h"
#include "platform/text/formats.h"
#include "platform/ui/messages.h"
#include "platform/ui/resultset_model.h"
#include "platform/ui/widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using core::g;

namespace attendance::forms {

Form_00_devamtek::Form_00_devamtek(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("00_devamtek"));
    auto& G = g();
    const QString caption = QStringLiteral("Ders Bazında Devamsızlık İşlemleri");
    setWindowTitle(caption);
    // The limit is held between 1 and 20 because the panel has exactly 20 lines; selectRow()
    // repeats the same clamp so that both agree.
    const int hours = std::clamp(G.maxsaat, 1, 20);
    platform::ResultSet& rows = platform::cursor(kCurDevam);

    auto* top = new QVBoxLayout(this);
    top->addWidget(titleLabel(this, caption));
    auto* head = platform::ui::displayField(this, QStringLiteral("ogrenci"));
    head->setText(G.ak_ono.toString().remove(u' ') + QStringLiteral("  ") + G.ak_oad.toString() + QStringLiteral("   ") +
                  G.ak_osin.toString());
    top->addWidget(head);

    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    QList<platform::ui::GridColumn> cols{{QStringLiteral("sira"), QStringLiteral("SIRA"), 45, Qt::AlignRight | Qt::AlignVCenter},
                                         {QStringLiteral("derstar"), QStringLiteral("TARİH"), 90},
                                         {QStringLiteral("sinif"), QStringLiteral("SINIFI"), 80}};
    for (int h = 1; h <= hours; ++h) cols << platform::ui::GridColumn{QStringLiteral("dev%1").arg(h), QString::number(h), 70};
    model_ = new platform::ui::ResultSetModel(this);
    // A cursor without columns has not been read yet, so the model gets no set and no columns, and
    // the form opens with an empty grid.
    grid_ = makeGrid(this, QStringLiteral("satirlar"), model_, rows.columnCount() ? &rows : nullptr,
                     rows.columnCount() ? cols : QList<platform::ui::GridColumn>{});
    body->addWidget(grid_, 3);

    // The entry panel keeps the width it needs; the rest is the grid's, so that its date and
    // hour columns stand whole.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 0);
    auto* dateRow = new QHBoxLayout;
    right->addLayout(dateRow);
    dateRow->addWidget(new QLabel(QStringLiteral("Tarih : "), this));
    date_ = platform::ui::displayField(this, QStringLiteral("tarih"));
    dateRow->addWidget(date_);
    auto* lines = new QGridLayout;
    right->addLayout(lines);
    // All 20 pairs are created and those past the limit only hidden, so kinds_ and lessons_ have a
    // fixed length and hour h is at index h - 1.
    for (int h = 1; h <= 20; ++h) {
        lines->addWidget(new QLabel(QStringLiteral("%1. DERS").arg(h), this), h - 1, 0);
        auto* lesson = new QLabel(this);
        lesson->setObjectName(QStringLiteral("ders%1").arg(h));
        lessons_ << lesson;
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("tur%1").arg(h));
        box->addItems(G.devamsiz);
        // Index -1 leaves the box without a choice; otherwise it would show the first kind before
        // a row is loaded.
        box->setCurrentIndex(-1);
        kinds_ << box;
        if (h <= hours) {
            lines->addWidget(lesson, h - 1, 1);
            lines->addWidget(box, h - 1, 2);
        } else {
            lesson->hide();
            box->hide();
        }
    }
    auto* buttons = new QHBoxLayout;
    right->addLayout(buttons);
    auto* saveButton = platform::ui::plainButton(this, QStringLiteral("Kaydet"), QStringLiteral("kaydet"));
    buttons->addWidget(saveButton);
    buttons->addStretch(1);
    buttons->addWidget(makeCloseButton());
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    // Connected after makeGrid() has set the model, because the selection model belongs to the
    // model in use.
    if (grid_->selectionModel())
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& at) { selectRow(model_->rowOf(at.row())); });

    resize(1100, 660);
    if (rows.goFirst()) {
        platform::ui::syncCurrent(grid_, model_);
        // Called directly so that the panel is filled even if placing the grid's current row
        // raises no change signal.
        selectRow(rows.current());
    }
    grid_->setFocus();
}

void Form_00_devamtek::selectRow(int row)
{
    platform::ResultSet& rows = platform::cursor(kCurDevam);
    // Rejects a grid position that maps to no row, and leaves the panel as it was.
    if (row < 0 || row >= rows.rowCount()) return;
    rows.setCurrent(row);
    date_->setText(platform::dateText(day(rows, row, u"derstar")));
    const int hours = std::clamp(g().maxsaat, 1, 20);
    for (int h = 1; h <= hours; ++h) {
        lessons_[h - 1]->setText(platform::rtrim(text(rows, row, QStringLiteral("ders%1").arg(h))));
        // The stored text of each hour is matched to a box entry; boxes past the limit are not
        // touched.
        platform::ui::selectStoredText(kinds_[h - 1], text(rows, row, QStringLiteral("dev%1").arg(h)));
    }
}

void Form_00_devamtek::save()
{
    platform::ResultSet& rows = platform::cursor(kCurDevam);
    if (!rows.hasCurrent()) return;
    QStringList kinds;
    // The list has one entry per box, hidden ones included, so entry 0 is hour 1 and the list is
    // 20 long.
    for (QComboBox* box : kinds_) kinds << platform::ui::chosenText(box);
    // Only a row that has a record number can be saved; for others the button does nothing.
    if (number(rows, rows.current(), u"rec_no") <= 0) return;
    if (saveEditorRow(rows, rows.current(), kinds)) {
        // The grid is redrawn from the changed set, then put back on the cursor's current row, so
        // a further save goes to the row the user sees.
        model_->refresh();
        platform::ui::syncCurrent(grid_, model_);
        platform::ui::notice(this, QStringLiteral("Kayıt İşlemi Başarıyla yapıldı "), 3);
    } else {
        platform::ui::warn(this, QStringLiteral("Kaydetme hatası"), g().hata);
    }
}

namespace {
// The initialiser runs at program start and makes the form available by its name; nothing reads
// the variable itself.
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("00_devamtek"), [](QWidget* p) { return new Form_00_devamtek(p); });
}

}  // namespace attendance::forms
