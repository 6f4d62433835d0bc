#pragma once
// sms_doggun: birthdays of students, mothers and fathers, the five stored greetings and
// today's greetings sent in one batch.

#include "platform/ui/form.h"

#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {

class Form_sms_doggun : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_doggun(QWidget* parent = nullptr);
    bool editing() const { return editing_; }

private:
    void showList(bool todayOnly);
    void editOrStore();
    void cancelEdit();
    void send();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QRadioButton* today_ = nullptr;
    std::array<QCheckBox*, 5> kinds_{};
    std::array<QLineEdit*, 5> texts_{};
    std::array<QLineEdit*, 5> counts_{};
    QPushButton* edit_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool editing_ = false;
};

}  // namespace sms::forms
