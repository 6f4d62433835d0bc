#pragma once
// sms_excel: the list of spreadsheet SMS templates, the openings of their two editors, and
// the names read from a workbook's "Sayfa1".

#include "platform/ui/form.h"

#include <array>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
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

}  // namespace sms::forms
