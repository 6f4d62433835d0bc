#pragma once
// 00_arapor2: the batch operations form. One page an operation, only the page of `rapor`
// shown: class change, one-to-one lesson list, optical sheets, labels, names on exam papers,
// the SMS text merge, and the homework and question-solving entry.

#include "platform/ui/form.h"

class QStackedWidget;
class QTableView;

namespace students::forms {

class Form_00_arapor2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_arapor2(QWidget* parent = nullptr);
    QString mode() const { return mode_; }
    QTableView* studentGrid() const { return students_; }

private:
    QWidget* classChangePage();
    QWidget* lessonListPage();
    QWidget* opticalPage();
    QWidget* labelsPage();
    QWidget* papersPage();
    QWidget* messagePage();
    QWidget* homeworkPage();

    QString mode_;
    QTableView* students_ = nullptr;
};

}  // namespace students::forms
