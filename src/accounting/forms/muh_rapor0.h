#pragma once
// muh_rapor0 "ÖĞRENCİ MUHASEBE RAPORLARI": the registration group of the reports and the
// general, daily and monthly report forms.

#include "platform/ui/form.h"

class Form_muh_rapor0 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_rapor0(QWidget* parent = nullptr);
    void activate() override;
    void open(int table);  // 1 general, 2 daily, 3 monthly
};
