#pragma once
// Class list (class mode) and study-group list (group mode), chosen by snfgrp.

#include "definitions/forms/definition_list.h"

#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace definitions::forms {

class Form_00_sinif : public DefinitionList {
    Q_OBJECT
public:
    explicit Form_00_sinif(QWidget* parent = nullptr);

protected:
    void refreshFields() override;

private:
    void deleteClass();
    void openTimetable();
    void pushLevels();

    ClassMode mode_;
    QList<QLineEdit*> fields_;
    QList<QCheckBox*> days_;
};

}  // namespace definitions::forms
