#pragma once
// Parents and guardian popup: father, mother and guardian of one student, who the guardian
// is, and the live mirroring between the guardian and that parent.

#include "platform/ui/form.h"
#include "students/parents.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace students::forms {

class DateBox;

class Form_00_ogrenci_sor2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogrenci_sor2(QWidget* parent = nullptr);

    const ParentsState& state() const { return state_; }
    // The field of one block (nullptr for the birth date, which is dateBox()).
    QLineEdit* field(Block b, PField f) const { return edits_[size_t(b)][size_t(f)]; }
    DateBox* dateBox(Block b) const { return dates_[size_t(b)]; }
    // "Değişiklikleri Kaydet".
    void save();

protected:
    // Leaving a birth-date field.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildBlock(Block b, const QString& heading);
    void showAll();
    void showBlock(Block b);
    void showKin();
    void chooseKin(int index);
    void mark(QWidget* w, bool changed);

    ParentsState state_;
    std::array<std::array<QLineEdit*, kParentFields>, kBlocks> edits_{};
    std::array<DateBox*, kBlocks> dates_{};
    QCheckBox* babaoz_ = nullptr;
    QCheckBox* babasag_ = nullptr;
    QCheckBox* anneoz_ = nullptr;
    QCheckBox* annesag_ = nullptr;
    QCheckBox* evliler_ = nullptr;
    QLineEdit* adres_ = nullptr;
    QComboBox* kin_ = nullptr;
    QLabel* yakinlikLabel_ = nullptr;
    QLineEdit* yakinlik_ = nullptr;
    QPushButton* copyToParent_ = nullptr;
    QPushButton* copyToGuardian_ = nullptr;
    QPushButton* takeAddress_ = nullptr;
    QLabel* title1_ = nullptr;
    QLabel* title2_ = nullptr;
};

}  // namespace students::forms
