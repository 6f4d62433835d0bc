#pragma once
// Edit dialog of a lesson: a new lesson when sql_yer is 0, else the current row of cur_ders.

#include "platform/ui/form.h"

class QLineEdit;

namespace definitions::forms {

class Form_00_dersler2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_dersler2(QWidget* parent = nullptr);
    void save();

private:
    QLineEdit* name_;
    QLineEdit* shortName_;
};

}  // namespace definitions::forms
