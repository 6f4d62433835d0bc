#pragma once
// The students who did not take the exam: ticks, print and SMS.

#include "platform/ui/form.h"

class QComboBox;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace exam_reports::forms {

class Form_sss_girmedi : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_girmedi(QWidget* parent = nullptr);

    void chooseClass(const QString& sinif);
    void noClass();
    void tickAll(bool on);
    void print();
    void sendSms();

private:
    void refresh();

    QComboBox* class_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

}  // namespace exam_reports::forms
