#pragma once
// dev_gun: the daily attendance desk. One row a class with its students and the day's counts
// of kinds 1..5; opens the entry and the SMS list of the current class or of every class.

#include "platform/table/resultset.h"
#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_gun : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_gun(QWidget* parent = nullptr);
    void activate() override;

    platform::ResultSet& classes() { return classes_; }
    QTableView* grid() const { return grid_; }
    // The class buttons and the all-class buttons.
    void openEntry(bool allClasses);
    void openSms(bool allClasses);
    void changeDate();

private:
    void recount();
    void followRow();
    void showDate();

    platform::ResultSet classes_;
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* date_ = nullptr;
    QPushButton* classEntry_ = nullptr;
    QPushButton* classSms_ = nullptr;
};

}  // namespace attendance::forms
