#pragma once
// muh_tanim1: the nine fee groups of the institution, each with its number, its name on a
// check box ticked when the group is active, and "Düzenle", which opens muh_tanim2.

#include "platform/ui/form.h"

#include <array>

class QCheckBox;

class Form_muh_tanim1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_tanim1(QWidget* parent = nullptr);
    void activate() override;
    void edit(int group);  // "Düzenle" of line 1..9

private:
    std::array<QCheckBox*, 9> boxes_{};
};
