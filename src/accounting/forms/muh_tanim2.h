#pragma once
// muh_tanim2 "Ücret/Taksit Bilgi Değişikliği": the name and the active flag of the fee group
// in degisken5, saved into its two columns of the kind-22 row in curdemir.

#include "platform/ui/form.h"

class QCheckBox;
class QLineEdit;

class Form_muh_tanim2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_tanim2(QWidget* parent = nullptr);
    bool save();  // "Onayla"

private:
    int group_ = 0;
    QLineEdit* name_ = nullptr;
    QCheckBox* active_ = nullptr;
};
