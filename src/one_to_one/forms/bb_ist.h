#pragma once
// The statistics chain: bb_ist1 (criteria), bb_ist2 (table of persons by month),
// bb_ist3 (one person's lessons).

#include "one_to_one/sheets.h"
#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace one_to_one::forms {

// What the chain shares while it is open.
struct StatsState {
    QList<LessonRow> lessons;
    Months months;
    bool students = true;
    int criterion = 1;
};
StatsState& statsState();

class Form_bb_ist1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_bb_ist1(QWidget* parent = nullptr);
    void build(bool students);

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLabel* current_ = nullptr;
};

class Form_bb_ist2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_bb_ist2(QWidget* parent = nullptr);
    void send();
    // Drill-down: month position 1..12, 0 = "Toplam Birebir".
    void drill(int month);

private:
    void showDetail();
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QComboBox* classes_ = nullptr;
    QRadioButton* printer_ = nullptr;
    QList<QLineEdit*> counts_;
    QLineEdit* total_ = nullptr;
    QLineEdit* name_ = nullptr;
};

class Form_bb_ist3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_bb_ist3(QWidget* parent = nullptr);

private:
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

}  // namespace one_to_one::forms
