#pragma once
// dev_ders_giris: today's attendance of one class in one lesson hour (a_sinif_a, a_sinif_n,
// a_ogretmen_a, a_ogretmen_n, a_ders_a, ak_saat2 and cur_ogrenci of the opener). The chosen
// hour's column takes a kind from devamsiz; "Kaydet" writes the students marked.

#include "platform/table/resultset.h"
#include "platform/ui/form.h"

class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_dev_ders_giris : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_ders_giris(QWidget* parent = nullptr);

    platform::ResultSet& rows() { return gecici_; }
    QTableView* grid() const { return grid_; }
    int hour() const { return hour_; }
    // Chooses a kind for a row of the list (as the drop-down does).
    void mark(int row, const QString& kind);
    void save();

private:
    platform::ResultSet gecici_;
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    int hour_ = 0;
    QDate day_;
};

}  // namespace attendance::forms
