#pragma once
// dev_gun_giris: the daily entry of one class (or every class) for the date ilktar: one row a
// student of DEVGIRIS, five exclusive ticks; "Değişiklikleri Kaydet" writes the day's rows.

#include "platform/ui/form.h"

class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_gun_giris : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_gun_giris(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    // A tick of the current row changed.
    void secildi(int kind, bool on);
    void save();

private:
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

}  // namespace attendance::forms
