#pragma once
// A painted week grid: seven day columns by twenty slot rows, 140 cells numbered by
// position (cell N = day (N - 1) / 20 + 1, slot (N - 1) % 20 + 1). Each cell has a wrapping
// caption, a tooltip and a colour; one cell carries the current mark. Slots above a limit
// can be hidden. Clicks report the cell and the mouse button; the keyboard moves a focus
// cell with the arrows, Enter or Space clicks it, the menu key (or Shift+F10) right-clicks.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

namespace timetable::forms {

class WeekGrid : public QWidget {
    Q_OBJECT
public:
    explicit WeekGrid(QWidget* parent = nullptr);

    void setCell(int n, const QString& caption, const QString& tooltip, const QColor& colour);
    QString caption(int n) const;
    QString tooltip(int n) const;
    QColor colour(int n) const;
    void clearCells();

    void setCurrent(int n);  // 0 = no mark
    int current() const { return current_; }
    void setSlotLabel(int slot, const QString& text);
    QString slotLabel(int slot) const;
    // Slots above `slots` are hidden (their cells keep their contents).
    // Day headers in place of the day names (an empty list restores them).
    void setDayHeaders(const QStringList& headers);
    void setVisibleSlots(int slots);
    int visibleSlots() const { return visibleSlots_; }
    void setCellCursor(Qt::CursorShape shape) { setCursor(shape); }

    // Where cell N is drawn; an empty rectangle for a hidden slot.
    QRect cellRect(int n) const;
    // Where the heading of day d (1 to 7) is drawn; a heading wider than its column breaks
    // onto a second line at its blank ("28/12" over "Ptesi").
    QRect headerRect(int day) const;
    QString dayHeader(int day) const;
    int cellAt(const QPoint& p) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void cellClicked(int n, Qt::MouseButton button, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;

private:
    int headerHeight() const;
    int labelWidth() const;
    struct Cell {
        QString caption, tooltip;
        QColor colour;
    };
    std::array<Cell, 141> cells_{};
    std::array<QString, 21> slotLabels_{};
    QStringList dayHeaders_;
    int current_ = 0;
    int focusCell_ = 1;
    int visibleSlots_ = 20;
};

}  // namespace timetable::forms
