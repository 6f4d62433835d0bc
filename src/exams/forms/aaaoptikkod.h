#pragma once
// aaaoptikkod: the optical answer-sheet designer "Optik Form Kodlama Ayarları" over the
// layout table "velmora": the sheet grid, the field list with its editor, the margins, and
// "Önizleme Değişiklikleri Kaydet", which places the print layout optikform\aaaoptikkod and
// previews it with the sample values.

#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace platform {
class ResultSet;
}
namespace platform::ui {
class ResultSetModel;
}

class Form_aaaoptikkod : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_aaaoptikkod(QWidget* parent = nullptr);
    ~Form_aaaoptikkod() override;
    void activate() override;

    // "Düzenle" on layout row `record` (1-based), then the editor's "Kaydet" / "Vazgeç".
    void editField(int record);
    bool saveField();
    void cancelField();
    void setMarginEditing(bool on);
    void saveMargins();
    // "Önizleme Değişiklikleri Kaydet". False when nothing was written (message shown).
    bool writeAndPreview();

    QGroupBox* fieldEditor() const { return editor_; }

private:
    platform::ResultSet* table() const;
    void redraw();

    QTableView* sheet_ = nullptr;
    QTableView* fields_ = nullptr;
    platform::ui::ResultSetModel* sheetModel_ = nullptr;
    platform::ui::ResultSetModel* fieldModel_ = nullptr;
    QGroupBox* editor_ = nullptr;
    QSpinBox *x1_ = nullptr, *y1_ = nullptr, *x2_ = nullptr, *y2_ = nullptr;
    QLineEdit* harf_ = nullptr;
    QCheckBox* aktif_ = nullptr;
    QSpinBox *sol_ = nullptr, *ust_ = nullptr;
    QCheckBox* marginEdit_ = nullptr;
    QPushButton *marginSave_ = nullptr, *marginCancel_ = nullptr;
    bool opened_ = false;
};
