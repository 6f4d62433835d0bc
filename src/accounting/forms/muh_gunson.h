#pragma once
// muh_gunson "Günlük Kasa İşlemleri": the season's cash day by day; muh_gunson2: the payments
// and bookings of one day, printed through webyazici1\muh_gunson.

#include "platform/ui/form.h"

class QTableView;
namespace accounting {
class MoneyModel;
}

class Form_muh_gunson : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_gunson(QWidget* parent = nullptr);
    void detail(int gridRow);  // "Detay"

private:
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
};

class Form_muh_gunson2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_gunson2(QWidget* parent = nullptr);
    void print();  // "Yazıcı"
};
