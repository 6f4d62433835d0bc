#pragma once
// The teacher-and-lesson picker of one class cell: a teacher from cur_ogretmen, then one of
// the teacher's four branch lessons; a lesson button writes the cell's row at once.

#include "platform/ui/form.h"
#include "timetable/timetable.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace timetable::forms {

class Form_00_ogretmensec : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogretmensec(QWidget* parent = nullptr);

    // Writes the row with lesson button k (1..4); closes on success.
    void kaydet(int k);
    QTableView* list() const { return list_; }

private:
    void chooseRow();

    QLineEdit* heading_ = nullptr;
    QTableView* list_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLineEdit* name_ = nullptr;
    qint64 teacherId_ = 0;
    QList<QPushButton*> buttons_;
    QList<int> lessonIds_;
};

}  // namespace timetable::forms
