#pragma once
// Lesson list: every lesson of the table, with its short name. Lessons are never deleted.

#include "definitions/forms/definition_list.h"

class QLineEdit;

namespace definitions::forms {

class Form_00_dersler : public DefinitionList {
    Q_OBJECT
public:
    explicit Form_00_dersler(QWidget* parent = nullptr);

protected:
    void refreshFields() override;

private:
    QLineEdit* name_;
    QLineEdit* shortName_;
};

}  // namespace definitions::forms
