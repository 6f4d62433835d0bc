#pragma once
// Edit dialog of a teacher: a new teacher when sql_yer is 0, else the current row of
// cur_ogretmen.

#include "definitions/definitions.h"
#include "platform/ui/form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace definitions::forms {

class Form_00_ogretmen2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogretmen2(QWidget* parent = nullptr);

    void fill(const TeacherInput& t);
    TeacherInput input() const;
    void save();

private:
    bool change_ = false;
    QLabel* heading_;
    QLineEdit* name_;
    QLineEdit* identity_;
    QList<QComboBox*> branches_;
    QComboBox* sex_;
    QLineEdit* mobile_;
    QLineEdit* address1_;
    QLineEdit* address2_;
    QLineEdit* city_;
    QLineEdit* mail_;
    QLineEdit* school_;
    QLineEdit* user_;
    QLineEdit* password_;
    QSpinBox* fee1_;
    QSpinBox* fee2_;
    QSpinBox* fee3_;
    QList<QCheckBox*> levels_;
};

}  // namespace definitions::forms
