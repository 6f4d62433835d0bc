#pragma once
// muh_raporyaz: the collections print of a collections list, narrowed by a date range and a
// payment kind, to the printer or a spreadsheet.

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

class Form_muh_raporyaz : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_raporyaz(QWidget* parent = nullptr);
    void write();  // "Yazdır"
    void step(bool start, int days);

private:
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QComboBox* kind_ = nullptr;
    QRadioButton* printer_ = nullptr;
    QString sinif_;
};
