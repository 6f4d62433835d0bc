#pragma once
// 00_xtablo: SMS bought from the supplier and sold to the customers, by day, month or in
// one total, with the rows of a period on a double-click.

#include "platform/ui/form.h"

class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace customers::forms {

class Form_00_xtablo : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xtablo(QWidget* parent = nullptr);
    ~Form_00_xtablo() override;

private:
    void compute(const QString& mode);
    void details();

    QTableView* table_ = nullptr;
    QTableView* detail_ = nullptr;
    platform::ui::ResultSetModel* tableModel_ = nullptr;
    platform::ui::ResultSetModel* detailModel_ = nullptr;
};

}  // namespace customers::forms
