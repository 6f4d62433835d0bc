#pragma once
// The exam list of one exam type: grade choice, the exams of the grade, and from the current
// row its definition, answer keys, sub-lessons, online settings, deletion and "Git".

#include "platform/ui/form.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_zuv : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_zuv(QWidget* parent = nullptr);

    void activate() override;
    void chooseGrade(int grade);
    void newExam();
    void editExam();
    void onlineExam();
    void keys();
    void subLessons();
    void deleteExam();
    void go();

private:
    void rowChanged();
    bool changesAllowed() const;

    bool failed_ = false;
    QComboBox* grade_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* online_ = nullptr;
};

}  // namespace sinav::forms
