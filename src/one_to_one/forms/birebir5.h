#pragma once
// birebir5: the lesson list handed over in silbirebir, its filters, prints and exports.

#include "one_to_one/lessons.h"
#include "one_to_one/sheets.h"
#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace one_to_one::forms {

class Form_birebir5 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_birebir5(QWidget* parent = nullptr);

    // The rows of silbirebir that pass the date filter, in the grid's order.
    QList<LessonRow> dateRows() const;
    // The printed list: all filters, ordered by sirane.
    QList<LessonRow> printedRows() const;
    void sortBy(int sirane);
    void exportSheet();
    void exportCsv();
    void printList();
    void printTeachers();
    void printTicket(bool all);
    void printPenalties();

private:
    void applyDates();
    void showDetail();
    ListFilter filter() const;

    int sirane_ = 1;
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QComboBox* classes_ = nullptr;
    QLineEdit* note_ = nullptr;
    QCheckBox* held_ = nullptr;
    QCheckBox* notHeld_ = nullptr;
    QCheckBox* matbu_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QList<QLineEdit*> detail_;
};

}  // namespace one_to_one::forms
