#pragma once
// The class timetable editor: one class's week (a_sinif_n, a_sinif_a), a cell clicked opens
// the teacher-and-lesson picker, which writes the cell's row; a save repaints the week.

#include "platform/ui/form.h"

#include <QVariant>
#include <array>

class QLabel;

namespace timetable::forms {

class WeekGrid;

class Form_dev_ders_prog : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_ders_prog(QWidget* parent = nullptr);

    WeekGrid* grid() const { return grid_; }
    // The tag of cell N: rec_no of the row it shows, invalid when none.
    QVariant tag(int n) const { return tags_[size_t(n)]; }

    void dersleriyaz();
    void secildi(const QString& cellName);

private:
    WeekGrid* grid_ = nullptr;
    QLabel* title_ = nullptr;
    std::array<QVariant, 141> tags_{};
};

}  // namespace timetable::forms
