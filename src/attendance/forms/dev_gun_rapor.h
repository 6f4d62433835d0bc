#pragma once
// dev_gun_rapor: the season's daily attendance, counted per student and per date, and the
// three prints: a range of dates and a class, one student's rows, one date's list.

#include "platform/table/resultset.h"
#include "platform/ui/form.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_gun_rapor : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_gun_rapor(QWidget* parent = nullptr);

    platform::ResultSet& students() { return sayilar_; }
    platform::ResultSet& dates() { return tarih_; }
    QComboBox* classBox() const { return class_; }
    QLineEdit* startBox() const { return start_; }
    QLineEdit* endBox() const { return end_; }
    QLineEdit* dateBox() const { return date_; }

    // The three prints; each returns the rows it previewed (for the tests), or an empty set.
    platform::ResultSet rangeRows();
    platform::ResultSet dateRows();
    void printRange();
    void printStudent();
    void printDate();
    void changeDates();

private:
    void followDate();

    platform::ResultSet sayilar_, tarih_;
    platform::ui::ResultSetModel* studentModel_ = nullptr;
    platform::ui::ResultSetModel* dateModel_ = nullptr;
    QTableView* studentGrid_ = nullptr;
    QTableView* dateGrid_ = nullptr;
    QComboBox* class_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* date_ = nullptr;
    std::array<QLineEdit*, 6> counts_{};
};

}  // namespace attendance::forms
