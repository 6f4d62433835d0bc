#pragma once
// bbcarsaf: builds the day sheet of g().ilktar and previews it; shows no window of its own.

#include "platform/ui/form.h"

namespace one_to_one::forms {

class Form_bbcarsaf : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_bbcarsaf(QWidget* parent = nullptr);
    int exec() override;
};

}  // namespace one_to_one::forms
