#pragma once
// 33_gg_islem: the transactions of a ledger section as the entry screen read them, newest
// first, with the section's totals, the current transaction in detail, its receipt and
// deletion, new and changed transactions, instalments, and reports of a date range.

#include "platform/ui/form.h"

#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
namespace accounting {
class MoneyModel;
}

class Form_33_gg_islem : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_33_gg_islem(QWidget* parent = nullptr);
    void activate() override;
    void newBooking();         // "Yeni İşlem"
    void edit(int gridRow);    // "Düzenle" of a line
    void remove();             // "Sil"
    void receipt();            // "Makbuz"
    void send();               // "Gönder"
    void instalments();        // "Taksit Oluştur"
    void chooseDates();        // "Başlama tarihi" / "Bitiş tarihi"
    void setSort(int position);       // 1..7
    void setOutput(int choice);       // 1 "Yazıcı-1", 2 "Yazıcı-2", 3 "Excel"

private:
    void placeButtons();
    void showCurrent();
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    std::array<QLineEdit*, 3> totals_{};
    QList<QLineEdit*> detail_;
    QComboBox* sort_ = nullptr;
    QLineEdit *start_ = nullptr, *end_ = nullptr;
    std::array<QRadioButton*, 3> output_{};
    QPushButton* newButton_ = nullptr;
};
