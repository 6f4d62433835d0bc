#pragma once
// dev_ders: the per-lesson attendance hub. Choose a teacher, one of the teacher's lessons, a
// class and an hour, and open today's entry; or list the date's absence messages.

#include "platform/ui/form.h"

#include <QList>
#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace attendance::forms {

class Form_dev_ders : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_dev_ders(QWidget* parent = nullptr);

    QListWidget* teachers() const { return teachers_; }
    QListWidget* classes() const { return classes_; }
    QRadioButton* hour(int n) const { return hours_[size_t(n - 1)]; }
    QRadioButton* classScope() const { return scopeClass_; }
    // "Devamsızlık": the notice of the last failing check, empty when the entry opened.
    QString openEntry();
    // "Günlük Rapor -  SMS".
    void openSmsList();
    void chooseTeacher(int row);
    void chooseClass(int row);
    void chooseLesson(int k);
    void changeDate();

private:
    void showDate();

    QLineEdit* date_ = nullptr;
    QListWidget* teachers_ = nullptr;
    QListWidget* classes_ = nullptr;
    QLineEdit* teacherBox_ = nullptr;
    QLineEdit* lessonBox_ = nullptr;
    QLineEdit* classBox_ = nullptr;
    std::array<QRadioButton*, 4> lessons_{};
    std::array<int, 4> lessonIds_{};
    std::array<QRadioButton*, 20> hours_{};
    QRadioButton* scopeAll_ = nullptr;
    QRadioButton* scopeClass_ = nullptr;
    int lessonId_ = 0;
};

}  // namespace attendance::forms
