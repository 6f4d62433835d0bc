/*
 * Declares a grid with an edit box beneath it that is shown only while one part is being changed.
 */
#pragma once
// sms_excel2: the 30 sentence parts of a spreadsheet SMS template.

#include "platform/ui/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {

class Form_sms_excel2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_excel2(QWidget* parent = nullptr);

private:
    void edit();
    void storePart();
    void clearPart();
    void showType();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QGroupBox* editor_ = nullptr;
    QComboBox* type_ = nullptr;
    QLineEdit* text_ = nullptr;
    QComboBox* column_ = nullptr;
    QLabel* textLabel_ = nullptr;
    QLabel* columnLabel_ = nullptr;
    QPushButton* saveAll_ = nullptr;
    // Cursor row being edited, or -1 when none is; set by edit and reset by storing or by moving
    // to another row.
    int editing_ = -1;
};

}  // namespace sms::forms
