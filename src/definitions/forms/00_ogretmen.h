#pragma once
// Teacher list: the teachers of the institution and season, their details, the edit
// dialog, deletion and the printed teacher list.

#include "definitions/forms/definition_list.h"

#include <QList>

class QLineEdit;

namespace definitions::forms {

class Form_00_ogretmen : public DefinitionList {
    Q_OBJECT
public:
    explicit Form_00_ogretmen(QWidget* parent = nullptr);

    // Previews the teacher list.
    void printList();

protected:
    void refreshFields() override;

private:
    void deleteTeacher();

    QList<QLineEdit*> fields_;
};

}  // namespace definitions::forms
