#pragma once
// birebirsec: the booking grid's day sheet (silay); the pick button returns the current
// line's teacher in g().ts_o.

#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

class QPushButton;
class QTableView;

namespace one_to_one::forms {

class Form_birebirsec : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_birebirsec(QWidget* parent = nullptr);
    QPushButton* pickButton() const { return pick_; }

private:
    platform::ui::ResultSetModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* pick_ = nullptr;
};

}  // namespace one_to_one::forms
