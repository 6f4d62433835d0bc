#pragma once
// Period and group screen: an empty shell that keeps no data and only closes.

#include "platform/ui/form.h"

namespace definitions::forms {

class Form_grup1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_grup1(QWidget* parent = nullptr);
};

}  // namespace definitions::forms
