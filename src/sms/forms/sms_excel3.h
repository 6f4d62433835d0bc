#pragma once
// sms_excel3: the header of a spreadsheet SMS template (name, start row, five columns).

#include "platform/ui/form.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace sms::forms {

class Form_sms_excel3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_excel3(QWidget* parent = nullptr);
    void save();

private:
    QLineEdit* name_ = nullptr;
    QLineEdit* start_ = nullptr;
    std::array<QComboBox*, 5> columns_{};
};

}  // namespace sms::forms
