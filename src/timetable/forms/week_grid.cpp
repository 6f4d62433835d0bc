/*
 * Draws a week as day columns and slot rows, and reports clicks and key presses as cellClicked
 * with a cell number. It keeps captions, tooltips and colours but no timetable logic: the owner
 * sets the cells and decides what a click means. Painting, hit testing and tooltips all take their
 * geometry from cellRect, so they agree on where a cell is. Cell numbers start at 1, and 0 stands
 * for no cell.
 */
#include "timetable/forms/week_grid.h"

#include "timetable/position.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace timetable::forms {

WeekGrid::WeekGrid(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    for (int s = 1; s <= kSlots; ++s) slotLabels_[size_t(s)] = QString::number(s);
}

void WeekGrid::setCell(int n, const QString& caption, const QString& tooltip, const QColor& colour)
{
    if (n < 1 || n > kCells) return;
    cells_[size_t(n)] = {caption, tooltip, colour};
    // Only this cell's rectangle is repainted, which keeps refilling the whole grid cheap.
    update(cellRect(n));
}

QString WeekGrid::caption(int n) const { return n >= 1 && n <= kCells ? cells_[size_t(n)].caption : QString(); }
QString WeekGrid::tooltip(int n) const { return n >= 1 && n <= kCells ? cells_[size_t(n)].tooltip : QString(); }
QColor WeekGrid::colour(int n) const { return n >= 1 && n <= kCells ? cells_[size_t(n)].colour : QColor(); }

void WeekGrid::clearCells()
{
    cells_.fill(Cell{});
    update();
}

// A number outside the grid removes the mark. The keyboard position follows a valid mark but stays
// where it was when the mark is cleared.
void WeekGrid::setCurrent(int n)
{
    current_ = n >= 1 && n <= kCells ? n : 0;
    if (current_) focusCell_ = current_;
    update();
}

void WeekGrid::setSlotLabel(int slot, const QString& text)
{
    if (slot < 1 || slot > kSlots) return;
    slotLabels_[size_t(slot)] = text;
    update();
}

QString WeekGrid::slotLabel(int slot) const { return slot >= 1 && slot <= kSlots ? slotLabels_[size_t(slot)] : QString(); }

void WeekGrid::setVisibleSlots(int slots)
{
    // Bounded to at least 1 because the row height is divided by this number.
    visibleSlots_ = qBound(1, slots, kSlots);
    updateGeometry();
    update();
}

QString WeekGrid::dayHeader(int day) const
{
    // Custom headings count only when there is exactly one for each day; any other list falls back
    // to dayNames().
    const QStringList days = dayHeaders_.size() == kDays ? dayHeaders_ : dayNames();
    return day >= 1 && day <= kDays ? days[day - 1] : QString();
}

int WeekGrid::headerHeight() const
{
    const QFontMetrics fm = fontMetrics();
    // If one heading is wider than its column less 6 pixels, the header row gets two text lines
    // for all days.
    const int room = (width() - labelWidth()) / kDays - 6;
    for (int d = 1; d <= kDays; ++d)
        if (fm.horizontalAdvance(dayHeader(d)) > room) return 2 * fm.height() + 8;
    return fm.height() + 8;
}

QRect WeekGrid::headerRect(int day) const
{
    if (day < 1 || day > kDays) return {};
    const int x0 = labelWidth();
    const double cw = double(width() - x0) / kDays;
    // Rounds the column edges just as cellRect does, so headings stay aligned with their columns.
    return QRect(x0 + int(cw * (day - 1)), 0, int(cw * day) - int(cw * (day - 1)), headerHeight());
}

// The width of the widest label line plus 10 pixels. Labels are split at line breaks because an
// owner may put a time under the slot number.
int WeekGrid::labelWidth() const
{
    int w = fontMetrics().horizontalAdvance(QStringLiteral("20"));
    for (int s = 1; s <= kSlots; ++s)
        for (const QString& part : slotLabels_[size_t(s)].split(u'\n')) w = qMax(w, fontMetrics().horizontalAdvance(part));
    return w + 10;
}

QRect WeekGrid::cellRect(int n) const
{
    const int day = dayOf(n), slot = slotOf(n);
    // Slots beyond visibleSlots_ get an empty rectangle, which is how they disappear from painting
    // and hit testing.
    if (day == 0 || slot > visibleSlots_) return {};
    const int x0 = labelWidth(), y0 = headerHeight();
    const double cw = double(width() - x0) / kDays;
    const double rh = double(height() - y0) / visibleSlots_;
    // Each edge is rounded from the exact position, so neighbours share it and no gap builds up.
    // With a column width of 100.5, the edges fall at 0, 100 and 201 from x0, giving widths of 100
    // and 101.
    const int left = x0 + int(cw * (day - 1)), right = x0 + int(cw * day);
    const int top = y0 + int(rh * (slot - 1)), bottom = y0 + int(rh * slot);
    // QRect built from two points includes the second one, hence the - 1 on the right and bottom.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int WeekGrid::cellAt(const QPoint& p) const
{
    for (int n = 1; n <= kCells; ++n)
        if (cellRect(n).contains(p)) return n;
    return 0;
}

QSize WeekGrid::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    const int cw = fm.horizontalAdvance(QStringLiteral("Cumartesi")) + 24;
    return {labelWidth() + kDays * cw, headerHeight() + visibleSlots_ * (2 * fm.height() + 6)};
}

QSize WeekGrid::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // Each column holds the longest word of the day headings ("28/12", "Pazar").
    int column = fm.horizontalAdvance(QStringLiteral("Cuma  "));
    for (int d = 1; d <= kDays; ++d)
        for (const QString& word : dayHeader(d).split(u' ', Qt::SkipEmptyParts))
            column = std::max(column, fm.horizontalAdvance(word) + 8);
    return {labelWidth() + kDays * column,
            headerHeight() + visibleSlots_ * (fm.height() + 4)};
}

void WeekGrid::setDayHeaders(const QStringList& headers)
{
    dayHeaders_ = headers;
    // The minimum width depends on the headings, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void WeekGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int x0 = labelWidth(), y0 = headerHeight();
    for (int d = 1; d <= kDays; ++d) p.drawText(headerRect(d), Qt::AlignCenter | Qt::TextWordWrap, dayHeader(d));
    const double rh = double(height() - y0) / visibleSlots_;
    for (int s = 1; s <= visibleSlots_; ++s) {
        const QRect r(0, y0 + int(rh * (s - 1)), x0 - 4, int(rh));
        p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, slotLabels_[size_t(s)]);
    }
    for (int n = 1; n <= kCells; ++n) {
        const QRect r = cellRect(n);
        if (r.isEmpty()) continue;
        const Cell& c = cells_[size_t(n)];
        // An invalid colour means no colour of its own, so the cell takes the palette's base
        // colour.
        p.fillRect(r, c.colour.isValid() ? c.colour : palette().base().color());
        p.setPen(palette().mid().color());
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.setPen(palette().text().color());
        QString text = c.caption;
        // The pair must be replaced before the single character: "A\r\nB" becomes "A\nB", while
        // the reverse order would leave a blank line between them.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(u'\r', u'\n');
        p.drawText(r.adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    auto mark = [&](int n, const QColor& colour, int width) {
        const QRect r = cellRect(n);
        if (r.isEmpty()) return;
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -2, -2));
    };
    // The marks are drawn after all cells so that no neighbour paints over them. The thin focus
    // frame is left out when the thick current frame is on the same cell.
    if (hasFocus() && focusCell_ != current_) mark(focusCell_, palette().highlight().color(), 1);
    if (current_) mark(current_, QColor(0, 0, 160), 3);
}

void WeekGrid::mousePressEvent(QMouseEvent* e)
{
    const int n = cellAt(e->position().toPoint());
    // A press on the labels or headings hits no cell and leaves the keyboard position alone.
    if (n == 0) return;
    focusCell_ = n;
    Q_EMIT cellClicked(n, e->button(), e->globalPosition().toPoint());
}

// Arrow keys move focusCell_ and stop at the edges: Up in slot 1 stays in slot 1, and Down stops
// at the last visible slot. Moving emits nothing; Enter and Space act as a left click.
void WeekGrid::keyPressEvent(QKeyEvent* e)
{
    int day = dayOf(focusCell_), slot = slotOf(focusCell_);
    switch (e->key()) {
    case Qt::Key_Left: day = qMax(1, day - 1); break;
    case Qt::Key_Right: day = qMin(kDays, day + 1); break;
    case Qt::Key_Up: slot = qMax(1, slot - 1); break;
    case Qt::Key_Down: slot = qMin(visibleSlots_, slot + 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Keys have no mouse position, so the cell's centre is sent, which also gives a context
        // menu a place to open.
        Q_EMIT cellClicked(focusCell_, Qt::LeftButton, mapToGlobal(cellRect(focusCell_).center()));
        return;
    case Qt::Key_Menu:
        Q_EMIT cellClicked(focusCell_, Qt::RightButton, mapToGlobal(cellRect(focusCell_).center()));
        return;
    case Qt::Key_F10:
        // Shift+F10 acts like the Menu key; F10 without Shift goes to the base class.
        if (e->modifiers() & Qt::ShiftModifier) {
            Q_EMIT cellClicked(focusCell_, Qt::RightButton, mapToGlobal(cellRect(focusCell_).center()));
            return;
        }
        QWidget::keyPressEvent(e);
        return;
    // The base class leaves unused keys unaccepted, so they reach the parent dialog, where Escape
    // can close it.
    default: QWidget::keyPressEvent(e); return;
    }
    focusCell_ = butonno(day, slot);
    update();
}

bool WeekGrid::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int n = cellAt(he->pos());
        const QString tip = n ? cells_[size_t(n)].tooltip : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(he->globalPos(), tip, this, cellRect(n));
        return true;
    }
    return QWidget::event(e);
}

}  // namespace timetable::forms
