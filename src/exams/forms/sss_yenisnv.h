#pragma once
// Exam definition: a new exam, a change of one, or its online settings (g().gelen "o").

#include "exams/exam_setup.h"
#include "platform/ui/form.h"

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace sinav::forms {

class Form_sss_yenisnv : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_yenisnv(QWidget* parent = nullptr);

    ExamDefinition input() const;
    void save();
    // Pool and preview of PDF field 0 or 1.
    void fromPool(int field);
    void preview(int field);

private:
    void colourOnline();

    bool online_ = false;
    int konuno_ = 0;
    QLineEdit* name_ = nullptr;
    QLineEdit* note_ = nullptr;
    QList<QRadioButton*> penalty_;
    QComboBox* open_ = nullptr;
    QDateTimeEdit* start_ = nullptr;
    QDateTimeEdit* end_ = nullptr;
    QLineEdit* pdf_[2] = {nullptr, nullptr};
    QSpinBox* minutes_ = nullptr;
    QComboBox* lesson_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace sinav::forms
