#pragma once
// sms_muh1 "GECİKMİŞ ÖDEMELER": the overdue instalments of sil3, chosen by a due-date window or
// one by one, printed or exported, and handed to the composer one message a student.

#include "platform/ui/form.h"

class QDateEdit;
class QFrame;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sms::forms {


class Form_sms_muh1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sms_muh1(QWidget* parent = nullptr);

    // The colour of the window box: red while a change is not applied, grey after "Uygula".
    QColor windowColour() const { return windowColour_; }

private:
    void step(QDateEdit* box, int days);
    void setWindowColour(const QColor& c);
    void apply();
    void output();
    void sendSms();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QDateEdit* start_ = nullptr;
    QDateEdit* end_ = nullptr;
    QFrame* window_ = nullptr;
    QRadioButton* printer_ = nullptr;
    QColor windowColour_;
};

}  // namespace sms::forms
