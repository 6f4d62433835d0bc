#pragma once
// 00_arapor1: the student picker. The user ticks students, class by class or all at once,
// and the action button hands the ticked ones (maden) to the operation named by `rapor`.

#include "platform/ui/form.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace students::forms {

class Form_00_arapor1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_arapor1(QWidget* parent = nullptr);
    // A failed read shows its message and closes at once.
    int exec() override;

    QTableView* studentGrid() const { return students_; }
    QTableView* classGrid() const { return classes_; }

private:
    void showClass(int gridRow);
    void wholeList();
    void tickAll(bool on);
    void toggle(const QModelIndex& index);
    void act();
    void redraw();

    bool loaded_ = false;
    QString error_;
    QTableView* students_ = nullptr;
    QTableView* classes_ = nullptr;
    platform::ui::ResultSetModel* studentModel_ = nullptr;
    platform::ui::ResultSetModel* classModel_ = nullptr;
    QLineEdit* classBox_ = nullptr;
    QPushButton* action_ = nullptr;
};

}  // namespace students::forms
