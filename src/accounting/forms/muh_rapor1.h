#pragma once
// muh_rapor1: the general, daily or monthly account table (degisken5) of the registration
// group a_kessilad, each row with the buttons of its detail lists, and the students without
// account rows.

#include "platform/ui/form.h"

class QTableView;
namespace accounting {
class MoneyModel;
}

class Form_muh_rapor1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_rapor1(QWidget* parent = nullptr);
    void activate() override;
    // geneltablo_1: the detail list `listKind` of table row `gridRow`.
    void detail(int gridRow, int listKind, const QString& title);
    void withoutAccount();  // "Muhasebesi Olmayanlar"
    int table() const { return table_; }

private:
    void placeButtons();
    int table_ = 1;
    QString tableName_;
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};
