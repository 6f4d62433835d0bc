#pragma once
// Moving a registered student of the active branch and season to another branch.

#include "platform/ui/form.h"

class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace service::forms {

class Form_subedegis : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_subedegis(QWidget* parent = nullptr);

    void move();  // "Şube Değiştir"

private:
    void studentChanged();
    void branchChanged();

    QTableView* students_ = nullptr;
    platform::ui::ResultSetModel* studentModel_ = nullptr;
    QTableView* branches_ = nullptr;
    platform::ui::ResultSetModel* branchModel_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* id_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* newBranch_ = nullptr;
    QLineEdit* code_ = nullptr;
};

}  // namespace service::forms
