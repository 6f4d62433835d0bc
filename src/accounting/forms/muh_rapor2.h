#pragma once
// muh_rapor2: the detail list sil2 of an account table cell (students, collections,
// instalments or overdue debts) with its totals, a class choice, print, spreadsheet and the
// hand-off to the overdue SMS list.

#include "platform/ui/form.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
namespace accounting {
class MoneyModel;
}

class Form_muh_rapor2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_rapor2(QWidget* parent = nullptr);
    ~Form_muh_rapor2() override;
    void chooseClass(const QString& sinif);  // empty = "Tümü"
    void print();                            // "Yazıcı"
    void exportList();                       // "Excel"
    void sms();                              // "SMS"
    int listKind() const { return kind_; }

private:
    int kind_ = 1;
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QComboBox* classes_ = nullptr;
};
