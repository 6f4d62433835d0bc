#pragma once
// muh_taksit "Toplam Ücret ve Taksit düzenleme": the fee of one fee group from nine price
// parts, six cascading discounts and an incentive, the down payment and up to 24
// instalments shared out by the form or typed; "kaydet" writes the group's rows in one
// locked batch and asks the account screen to refresh the group.

#include "accounting/plan.h"
#include "platform/ui/form.h"

#include <QStringList>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace platform::ui {
class AmountEdit;
}

class Form_muh_taksit : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_muh_taksit(QWidget* parent = nullptr);

    const accounting::Plan& plan() const { return plan_; }
    // "kaydet": true when the plan was stored (the form then closes).
    bool save();
    void addInstalment();
    void removeInstalment();
    void setManual(bool manual);
    void setRounding(int entry);
    // The close picture: asks first when the plan was changed.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showCalc();
    void showFigures();
    void fillGrid();
    void cellChanged(int row, int column);

    accounting::Plan plan_;
    QStringList loaded_;
    std::array<platform::ui::AmountEdit*, 9> parts_{};
    std::array<platform::ui::AmountEdit*, 6> discounts_{};
    std::array<QSpinBox*, 6> rates_{};
    platform::ui::AmountEdit* incentive_ = nullptr;
    platform::ui::AmountEdit* pesin_ = nullptr;
    QLineEdit* pesinTarih_ = nullptr;
    QLineEdit* listPrice_ = nullptr;
    QLineEdit* discountTotal_ = nullptr;
    QLineEdit* net_ = nullptr;
    QLineEdit* count_ = nullptr;
    QLineEdit* toShare_ = nullptr;
    QLineEdit* table_ = nullptr;
    QLineEdit* error_ = nullptr;
    QLineEdit* toplam_ = nullptr;
    QLineEdit* odenen_ = nullptr;
    QLineEdit* kalan_ = nullptr;
    QRadioButton* automatic_ = nullptr;
    QRadioButton* manual_ = nullptr;
    QComboBox* rounding_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* save_ = nullptr;
    QStringList banks_;
    bool filling_ = false;
};
