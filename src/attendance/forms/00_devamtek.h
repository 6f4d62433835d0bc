#pragma once
// 00_devamtek: one student's per-lesson rows (cur_devam, ak_oad, ak_ono, ak_osin from the
// register); the kinds of hours 1..maxsaat of the selected row are changed and saved.

#include "platform/ui/form.h"

#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace attendance::forms {

class Form_00_devamtek : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_devamtek(QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    QComboBox* kind(int hour) const { return kinds_[hour - 1]; }
    void selectRow(int row);
    void save();

private:
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* date_ = nullptr;
    QList<QComboBox*> kinds_;
    QList<QLabel*> lessons_;
};

}  // namespace attendance::forms
