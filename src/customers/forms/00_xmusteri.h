#pragma once
// 00_xmusteri: the customers of one status with their balances, the chosen customer's
// details and every customer's transactions; new and changed customers, the five
// transaction kinds, the search and the provisioning entry.

#include "platform/ui/form.h"

#include <QList>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace customers::forms {

class Form_00_xmusteri : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xmusteri(QWidget* parent = nullptr);
    ~Form_00_xmusteri() override;
    void activate() override;

private:
    void showCurrent();
    void search();
    void openKind(int kind);
    void provision();
    bool hasCustomer() const;

    QTableView* upper_ = nullptr;
    QTableView* lower_ = nullptr;
    platform::ui::ResultSetModel* upperModel_ = nullptr;
    platform::ui::ResultSetModel* lowerModel_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QList<QRadioButton*> searchBy_;
    QList<QRadioButton*> status_;
    QList<QCheckBox*> products_;
    QList<QPair<QString, QLineEdit*>> details_;
    QLineEdit* balance_ = nullptr;
    QLineEdit* total_ = nullptr;
};

}  // namespace customers::forms
