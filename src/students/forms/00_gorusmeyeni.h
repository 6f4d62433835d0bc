#pragma once
// The entry form of an interview or a note: a new entry (sql_yer 0) or a change of the
// current row of cur_gorusme. A failed check or write keeps the form open with its text.

#include "platform/ui/form.h"
#include "students/interviews.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace students::forms {

class DateBox;

class Form_00_gorusmeyeni : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_gorusmeyeni(QWidget* parent = nullptr);

    QPlainTextEdit* textBox() const { return text_; }
    // "kaydet".
    void save();

private:
    void chooseContact(int option);
    InterviewEntry entry() const;

    InterviewKind kind_;
    DateBox* date_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QGroupBox* contact_ = nullptr;
    QLineEdit* person_ = nullptr;
    QLineEdit* relation_ = nullptr;
    QLineEdit* phone_ = nullptr;
};

}  // namespace students::forms
