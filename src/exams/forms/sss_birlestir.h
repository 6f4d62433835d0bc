#pragma once
// sss_birlestir: takes the needed values of a partner exam's stored results into the rows of
// the open exam, student by student (LGS part 2, the TYT point of AYT and language exams).

#include "platform/ui/form.h"

class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_sss_birlestir : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_birlestir(QWidget* parent = nullptr);
    // "Sınav Birleştir" with the current candidate. Returns the rows merged.
    int birlestir();
    bool failed() const { return failed_; }
    QTableView* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showCandidate();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLineEdit *tarih_ = nullptr, *ad_ = nullptr, *aciklama_ = nullptr;
    bool failed_ = false;
};
