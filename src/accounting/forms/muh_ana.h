#pragma once
// muh_ana: the fee account of one student for the season: the nine fee groups with their
// debt, paid and remaining amounts and six buttons each, the statement of all groups with
// running balances and three buttons a row, the account's totals and the general
// statement print. It holds the working sets the plan, payment, document and invoice forms
// read, and refreshes one group or all when one of them asks through yenile_17.

#include "platform/ui/form.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace accounting {
class MoneyModel;
}

class Form_muh_ana : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_ana(QWidget* parent = nullptr);
    ~Form_muh_ana() override;
    int exec() override;
    void activate() override;

    // The buttons of the group list (grid row from 0, button 1..6) and of the statement
    // (grid row from 0, column 10..12), as a click on them does.
    void groupButton(int gridRow, int button);
    void statementButton(int gridRow, int column);
    // Makes a group current (grid row from 0): the group hand-over and the statement follow.
    void selectGroup(int gridRow);
    void printStatement();

private:
    void refresh();
    void placeButtons();
    void showTotals();
    int groupRowOf(int group) const;

    bool connected_ = false;
    bool readOk_ = false;
    QTableView* groups_ = nullptr;
    QTableView* statement_ = nullptr;
    accounting::MoneyModel* groupModel_ = nullptr;
    accounting::MoneyModel* statementModel_ = nullptr;
    QLineEdit* toplam_ = nullptr;
    QLineEdit* odenen_ = nullptr;
    QLineEdit* kalan_ = nullptr;
    QLabel* burs_ = nullptr;
    QPushButton* print_ = nullptr;
    QList<QPushButton*> groupButtons_;
};
