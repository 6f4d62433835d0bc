#pragma once
// odev_gir2: homework (ODEV) or question-solving (SORU) records of the season: new records
// through the student picker, scoring one record, SMS of the ticked ones.

#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

class QTableView;

namespace one_to_one::forms {

class Form_odev_gir2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_odev_gir2(QWidget* parent = nullptr);
    void toggle();
    void newRecords();
    void score();
    void sendSms();

protected:
    void activate() override;

private:
    void load();
    // The shown end of every row: the homework's last day, or the solving's end hour.
    void fillEnds(platform::ResultSet& rows) const;
    int kind_ = 2;
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace one_to_one::forms
