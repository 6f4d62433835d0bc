#pragma once
// dev_ders_pelu: the teacher's screen. Today's lessons of the logged-in teacher from the
// weekly timetable, one button an hour; a button opens today's entry of that lesson.

#include "attendance/attendance.h"
#include "platform/ui/form.h"

#include <QList>

class QPushButton;

namespace attendance::forms {

class Form_dev_ders_pelu : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_ders_pelu(QWidget* parent = nullptr);

    QPushButton* hourButton(int n) const { return buttons_[n - 1]; }
    int lines() const { return int(buttons_.size()); }
    void press(int n);

private:
    QList<QPushButton*> buttons_;
    QList<HourLine> hours_;
};

}  // namespace attendance::forms
