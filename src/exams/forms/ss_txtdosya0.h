#pragma once
// ss_txtdosya0: reads an optical reader's file with the exam type's reader layout, shows
// its lines, lets the slots be moved and resized, and then either transfers the ticked
// lines into cur_sele1 or takes a line's answers over as a booklet's key.

#include "exams/reader_file.h"
#include "platform/ui/form.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_ss_txtdosya0 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_ss_txtdosya0(QWidget* parent = nullptr);

    // Shows `path` and reads it ("TXT,DAT dosya" after the dialog).
    void choosePath(const QString& path);
    // "ÖNİZLEME": reads the file shown again with the slots as they stand.
    void onizleme();
    void tickAll(bool on);
    void aktar();
    void takeBooklet(int booklet);  // 0..3 = A..D
    void setActiveSlot(int slot);
    void moveActive(int direction);
    void setSlotWidth(int slot, int width);
    int activeSlot() const { return active_; }
    bool failed() const { return failed_; }
    QString answerBox(int test) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showLayout();
    void rebuildGrid();
    void lineChanged();
    void optikForm();

    sinav::ReadFields fields_;
    QString path_;
    bool answerMode_ = false;
    bool failed_ = false;
    int active_ = 1;
    QLabel *layoutName_ = nullptr, *pathLabel_ = nullptr;
    QCheckBox* edit_ = nullptr;
    QGroupBox* slotBox_ = nullptr;
    QList<QPushButton*> slotCaptions_;
    QList<QSpinBox*> slotWidths_;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QList<QLineEdit*> answers_;
    QList<QLabel*> answerNames_;
    QList<QPushButton*> booklets_;
    bool filling_ = false;
};
