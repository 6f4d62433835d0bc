#pragma once
// Lesson start times of weekdays, Saturday and Sunday: twenty slots each, kept in the
// institution's settings row of kind 11.

#include "definitions/derssaat.h"
#include "platform/ui/form.h"

#include <QList>

class QLineEdit;

namespace definitions::forms {

class Form_00_derssaat : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_derssaat(QWidget* parent = nullptr);

    // Field of slot 0..19 of day type 0..2.
    QLineEdit* field(int slot, int dayType) const { return fields_[dayType][slot]; }
    StartTimes typed() const;
    void save();

private:
    bool haveRow_ = false;
    qint64 recNo_ = 0;
    QList<QList<QLineEdit*>> fields_;
};

}  // namespace definitions::forms
