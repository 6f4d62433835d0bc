#pragma once
// The spreadsheet SMS templates: the list sms_excel, the header editor sms_excel3 and the
// sentence-parts editor sms_excel2; and the names read from a workbook's "Sayfa1".

#include "platform/ui/form.h"

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {

class Form_sms_excel : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_excel(QWidget* parent = nullptr);
    void activate() override;
    // "Excel Dosyası ve SMS İşlemleri".
    void readWorkbook();

    // Test hook: the workbook chooser (an empty text = cancelled).
    static void setWorkbookPicker(std::function<QString(QWidget*)> picker);

private:
    void showCurrent();
    void openEditor(const QString& form, bool newTemplate);

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    std::array<QLineEdit*, 7> details_{};
    QPlainTextEdit* sentence_ = nullptr;
};

class Form_sms_excel3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_excel3(QWidget* parent = nullptr);
    void save();

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* start_ = nullptr;
    std::array<QComboBox*, 5> columns_{};
};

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
    int editing_ = -1;
};

}  // namespace sms::forms
