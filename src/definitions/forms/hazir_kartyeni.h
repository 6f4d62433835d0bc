#pragma once
// Edit dialog of a definition card (a study hall): new when sql_yer is 0, else the current
// row of cur_kart.

#include "platform/ui/form.h"

class QLineEdit;
class QSpinBox;

namespace definitions::forms {

class Form_hazir_kartyeni : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_hazir_kartyeni(QWidget* parent = nullptr);
    void save();

private:
    QLineEdit* name_;
    QSpinBox* capacity_;
};

}  // namespace definitions::forms
