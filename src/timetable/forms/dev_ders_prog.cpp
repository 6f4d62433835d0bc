/*
 * Edits one class's week through a WeekGrid whose cells are tied to stored rows by tags_.
 * dersleriyaz reads the class rows and sets each cell's caption and tag; a left click goes to
 * secildi, which puts the cell's position and row id into globals and opens the picker. The
 * globals are the only channel between the two forms, so they must be set before openForm and the
 * answer in degisken5 read after it.
 */
#include "timetable/forms/dev_ders_prog.h"

#include "core/globals.h"
#include "platform/ui/messages.h"
#include "timetable/forms/week_grid.h"
#include "timetable/position.h"
#include "timetable/timetable.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using core::g;

namespace timetable::forms {

Form_dev_ders_prog::Form_dev_ders_prog(QWidget* parent) : Form(parent)
{
    setObjectName(QStringLiteral("dev_ders_prog"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    readTeachers();

    const QString caption = g().a_sinif_a.toString().trimmed() + QStringLiteral(" SINIFI DERS PROGRAMI");
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);
    title_ = new QLabel(caption, this);
    title_->setObjectName(QStringLiteral("baslik"));
    QFont f = title_->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title_->setFont(f);
    title_->setAlignment(Qt::AlignCenter);
    top->addWidget(title_);

    grid_ = new WeekGrid(this);
    grid_->setObjectName(QStringLiteral("hafta"));
    grid_->setCellCursor(Qt::PointingHandCursor);
    for (int s = 1; s <= kSlots; ++s) {
        // Column 0 of the time table labels the whole week here, whichever day is clicked.
        const QString time = g()._derssaat[size_t(s - 1)][0].trimmed();
        grid_->setSlotLabel(s, time.isEmpty() ? QString::number(s) : QString::number(s) + QStringLiteral("\n") + time);
    }
    connect(grid_, &WeekGrid::cellClicked, this, [this](int n, Qt::MouseButton b, const QPoint&) {
        // The cell number becomes a name because secildi takes its cell by name and parses it
        // back.
        if (b == Qt::LeftButton) secildi(cellName(dayOf(n), slotOf(n)));
    });
    top->addWidget(grid_, 1);

    auto* close = makeCloseButton();
    top->addWidget(close, 0, Qt::AlignRight);
    grid_->setFocus();
    resize(1000, 760);
    dersleriyaz();
}

void Form_dev_ders_prog::dersleriyaz()
{
    // A result below 1 leaves the captions and tags already on screen as they were.
    if (readClassRows(g().a_sinif_n.toLongLong()) < 1) {
        platform::ui::notice(this, QStringLiteral("sql bağlantı hatası"));
        return;
    }
    const platform::ResultSet& rs = platform::cursor(kCurDersprog);
    for (int pos = 0; pos < rs.count(); ++pos) {
        const int row = rs.rowAt(pos);
        const int n = butonno(int(numberAt(rs, row, QStringLiteral("dersgun"))), int(numberAt(rs, row, QStringLiteral("saat2"))));
        // butonno gives 0 when day and slot name no cell; such a row is skipped.
        if (n == 0) continue;
        // The carriage return separates teacher and lesson; WeekGrid turns it into a line break
        // when painting.
        const QString caption = textAt(rs, row, QStringLiteral("ogretmen")).trimmed() + QStringLiteral(" \r ") +
                                textAt(rs, row, QStringLiteral("dersadi")).trimmed();
        grid_->setCell(n, caption, QString(), QColor());
        tags_[size_t(n)] = numberAt(rs, row, QStringLiteral("rec_no"));
    }
}

void Form_dev_ders_prog::secildi(const QString& name)
{
    const auto cell = parseCellName(name);
    if (!cell) return;
    auto& G = g();
    G.ak_gun = cell->day;
    G.ak_saat2 = cell->slot;
    G.ak_saat1 = cell->saat1;
    const int n = butonno(cell->day, cell->slot);
    grid_->setCurrent(n);
    // A cell without a row has an invalid tag and passes 0, while a filled one passes its rec_no.
    G.sql_yer = tags_[size_t(n)].isValid() ? tags_[size_t(n)].toLongLong() : 0;
    // Cleared first, so a picker closed without saving is not taken for a save because of an older
    // value.
    G.degisken5 = false;
    openForm(QStringLiteral("00_ogretmensec"));
    if (G.degisken5.toBool()) dersleriyaz();
}

namespace {
[[maybe_unused]] const bool registered =
    platform::ui::registerForm(QStringLiteral("dev_ders_prog"), [](QWidget* p) { return new Form_dev_ders_prog(p); });
}

}  // namespace timetable::forms
