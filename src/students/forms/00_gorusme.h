#pragma once
// One student's parent interviews or notes (degisken5 "1" or "2"): the list with its two
// boxes, new entries and changes through the entry form, the print and the SMS of an entry.

#include "platform/ui/form.h"

class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace students::forms {

class Form_00_gorusme : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_gorusme(QWidget* parent = nullptr);

    // The read failure closes the form at once.
    int exec() override;
    void activate() override;
    bool loaded() const { return loaded_; }

    void newEntry();
    void changeEntry();
    void print();
    void sendSms();

private:
    void showCurrent();

    bool loaded_ = false;
    QLineEdit* header_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPlainTextEdit* bilgi_ = nullptr;
    QPlainTextEdit* aciklama_ = nullptr;
};

}  // namespace students::forms
