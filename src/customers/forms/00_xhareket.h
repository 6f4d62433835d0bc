#pragma once
// 00_xhareket: every transaction of every customer, newest first, with the SMS bought and
// sold, and a search.

#include "platform/ui/form.h"

class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace customers::forms {

class Form_00_xhareket : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xhareket(QWidget* parent = nullptr);
    ~Form_00_xhareket() override;

private:
    void search();

    QLineEdit* searchBox_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

}  // namespace customers::forms
