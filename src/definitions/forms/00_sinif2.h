#pragma once
// Edit dialog of a class or study group: a new row when sql_yer is 0, else the current row
// of cur_sinif.

#include "definitions/definitions.h"
#include "platform/ui/form.h"

#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace definitions::forms {

class DateField;

class Form_00_sinif2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_sinif2(QWidget* parent = nullptr);

    void fill(const ClassInput& c);
    ClassInput input() const;
    void save();

private:
    ClassMode mode_;
    QLabel* heading_;
    QLineEdit* name_;
    QSpinBox* level_;
    QComboBox* fieldCode_;
    QComboBox* timeOfDay_;
    QComboBox* teacher_;
    QLineEdit* room_;
    DateField* start_;
    DateField* end_;
    DateField* exam_;
    QSpinBox* hours_;
    QList<QCheckBox*> days_;
    QList<QComboBox*> lessons_;
};

}  // namespace definitions::forms
