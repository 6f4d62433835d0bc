#pragma once
// The multi-exam report hub: choose a type and a level, tick the season's exams, and open
// the reports that span them.

#include "platform/ui/form.h"

class QComboBox;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_rapor0 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_rapor0(QWidget* parent = nullptr);

    // Runs the preparation and opens `form` when an exam was merged; false when none was.
    bool rapor(const QString& form, const QString& mode);
    QTableView* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void apply();

    QComboBox* type_ = nullptr;
    QComboBox* level_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QList<QPushButton*> reports_;
    bool failed_ = false;
    bool noticed_ = false;
};

}  // namespace sinav::forms
