#pragma once
// Answer keys of the current exam: a ruler and a key box a test for each of the four
// booklets, two booklets shown at a time; save, print, and the import from a reader file.

#include "exams/exam_setup.h"
#include "platform/ui/form.h"

#include <array>

class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace sinav::forms {

class Form_sss_anahtar : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_anahtar(QWidget* parent = nullptr);

    // Box of booklet b (0..3) and test t (1..maxtest).
    QLineEdit* box(int b, int t) const { return boxes_[size_t(b)][size_t(t)]; }
    Keys typed() const;
    bool save();
    void print();
    void importKeys();
    void showBooklets(int pair);
    void activate() override;
    void reject() override;

private:
    std::array<std::array<QLineEdit*, 13>, 4> boxes_{};
    Keys beforeImport_;
    bool dirty_ = false;
    bool saved_ = false;
    QStackedWidget* pages_ = nullptr;
    QRadioButton* pair_[2] = {nullptr, nullptr};
};

}  // namespace sinav::forms
