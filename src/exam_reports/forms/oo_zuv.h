#pragma once
// oo_zuv: the screen a student sees after logging in: the season's exams of his level, the
// start of an open exam (oo_online), his result card (sss_puansira), his password change
// (00_kullan4) and the switch between the exam tables and the twelve-test set.

#include "platform/ui/form.h"

class QLabel;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_oo_zuv : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_oo_zuv(QWidget* parent = nullptr);
    void activate() override;

    // "Git" on grid row `gridRow`: the start of an open exam or the card of another.
    void go(int gridRow);
    void changePassword();
    // The two set buttons: 1 the twelve-test set, 0 the season's exam tables.
    void chooseSet(int set);
    QPushButton* startButton() const { return git_; }

private:
    void rowChanged();
    void reload();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* git_ = nullptr;
    QLabel* level_ = nullptr;
};
