#pragma once
// The booking grid: teacher and student lists on the left, the teacher's and the student's
// week in the middle, the result box below. It paints the booking model and wires its
// controls to the model's operations.

#include "one_to_one/booking.h"
#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

#include <QSet>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace timetable::forms {
class WeekGrid;
}

namespace one_to_one::forms {

class Form_birebir4 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_birebir4(QWidget* parent = nullptr);

    BookingModel& model() { return model_; }
    timetable::forms::WeekGrid* grid(Side s) const { return s == Side::Teacher ? ogtGrid_ : ogrGrid_; }
    // The operations the controls run (tests call them too).
    void chooseTeacher();
    void chooseStudent();
    void select(Side side, int cell);
    void save();
    void previousWeek() { moveWeek(-7); }
    void nextWeek() { moveWeek(7); }
    void thisWeek();
    // Right click: the popup's entries for the cell (the menu opens at `at` unless null).
    QMenu* popup(Side side, int cell, const QPoint* at);
    void copyWeek(Side side, int weeks);
    void printWeekly(Side side);
    void printList(int who);
    void printMonthly(Side side);
    void printTicket();
    void daySheet();
    void sendSms();

protected:
    void activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void readLists();
    void moveWeek(int days);
    void tarihler();
    void redraw(bool teacher, bool student);
    void paint();
    void showBox();
    void takeBox();
    void colourTeachers();
    void filterClass(const QString& klass);
    void typeAhead(QTableView* view, platform::ResultSet& rs, const QString& key, bool remove);
    QList<LessonRow> personWeek(Side side) const;

    BookingModel model_;
    QSet<qint64> bbvar_;
    QString search_;
    int kutukim_ = 1;
    int tusadi_ = 0;
    bool numberTyped_ = false;

    platform::ui::ResultSetModel* teacherModel_ = nullptr;
    platform::ui::ResultSetModel* studentModel_ = nullptr;
    QTableView* teachers_ = nullptr;
    QTableView* students_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QLineEdit* numberBox_ = nullptr;
    QComboBox* classBox_ = nullptr;
    QLabel* weekLabel_ = nullptr;
    QLabel* ogtHeading_ = nullptr;
    QLabel* ogrHeading_ = nullptr;
    QWidget* ogtPanel_ = nullptr;
    QWidget* ogrPanel_ = nullptr;
    timetable::forms::WeekGrid* ogtGrid_ = nullptr;
    timetable::forms::WeekGrid* ogrGrid_ = nullptr;
    QLineEdit* dateBox_ = nullptr;
    QLineEdit* slotBox_ = nullptr;
    QLineEdit* timeBox_ = nullptr;
    QLineEdit* studentBox_ = nullptr;
    QLineEdit* teacherBox_ = nullptr;
    QComboBox* lessonBox_ = nullptr;
    QLineEdit* topicBox_ = nullptr;
    QComboBox* roomBox_ = nullptr;
    QLineEdit* descriptionBox_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* daySheetButton_ = nullptr;
    QLabel* ehata1_ = nullptr;
    QLabel* ehata2_ = nullptr;
    QLabel* bbmax1Label_ = nullptr;
    QLabel* bbmax2Label_ = nullptr;
    QLabel* latestLabel_ = nullptr;
};

}  // namespace one_to_one::forms
