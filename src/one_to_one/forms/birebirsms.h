#pragma once
// birebirsms: the coming lessons of a date range, ticked, handed to the SMS composer.

#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace one_to_one::forms {

class Form_birebirsms : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_birebirsms(QWidget* parent = nullptr);
    void rebuild();
    // Checks the dates and hands the chosen lessons over; false when refused.
    bool send();

private:
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    QRadioButton* students_ = nullptr;
    QRadioButton* held_ = nullptr;
    QRadioButton* oneClass_ = nullptr;
    QComboBox* classes_ = nullptr;
};

}  // namespace one_to_one::forms
