#pragma once
// 00_xana "Kontrol Panel": the vendor's entry into customer tracking: one customer list a
// status, the transaction overview and the SMS sales table. Opens for the vendor's own
// institution number only.

#include "platform/ui/form.h"

namespace customers::forms {

class Form_00_xana : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xana(QWidget* parent = nullptr);
    int exec() override;
    void activate() override;
    // The institution of the login is the vendor's.
    static bool allowed();

private:
    void openMoves(const QString& form);
};

}  // namespace customers::forms
