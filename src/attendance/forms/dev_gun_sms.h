#pragma once
// dev_gun_sms: the day's absence messages (sill, built by the daily desk or by the per-lesson
// hub), ticked for sending, handed to the SMS composer or printed with the family phones.

#include "platform/ui/form.h"

class QLabel;
class QPlainTextEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_gun_sms : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_gun_sms(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    void send();
    void print();

private:
    void followRow();

    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* name_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
};

}  // namespace attendance::forms
