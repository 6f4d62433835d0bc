#pragma once
// excel2: students from a spreadsheet. The column map (which sheet column fills which
// student field), the read and check of a workbook into the preview, and the import.

#include "platform/ui/form.h"
#include "students/student_import.h"

#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;

namespace platform::ui {
class ResultSetModel;
}

namespace students::forms {

class Form_excel2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_excel2(QWidget* parent = nullptr);
    int exec() override;

    // Test hook: stands for the open-file dialog ("Veri al", xls files).
    static void setFilePicker(std::function<QString(QWidget*)> picker);

    const ImportSession& session() const { return session_; }
    QTableWidget* mapGrid() const { return map_; }
    QTableView* preview() const { return preview_; }
    QPushButton* importButton() const { return import_; }
    // Puts a field index into a slot as the drop-down does.
    void setSlot(int slot, int field);

private:
    void readAndCheck();
    void runImport();
    void showPreview();

    ImportSession session_;
    bool opened_ = false;
    QTableWidget* map_ = nullptr;
    QTableView* preview_ = nullptr;
    platform::ui::ResultSetModel* previewModel_ = nullptr;
    QPushButton* read_ = nullptr;
    QPushButton* import_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* name_ = nullptr;
};

}  // namespace students::forms
