#pragma once
// The count popup: the register's list counted by the values of one column (suz_alan under
// the heading suz_baslik), one line a value with boys, girls and the others; prints the
// counts and narrows the register's list to the students of one line.

#include "platform/ui/form.h"
#include "students/counts.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace students::forms {

class Form_00_rapor : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_rapor(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    // "Filtrele" on the line at this grid position.
    void filterLine(int gridRow);
    // "  Öğrenci Sayıları".
    void print();

private:
    CountKind kind_ = CountKind::Text;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLineEdit* countBox_ = nullptr;
};

}  // namespace students::forms
