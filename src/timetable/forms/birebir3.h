#pragma once
// The timetable template and closed-hours editor: the chosen teacher's and the chosen
// class's week side by side over the working copy birebir_s. Mode (degisken5) 1 closes and
// opens hours by left click, mode 2 works through the cell menu menu_musait.

#include "platform/ui/form.h"
#include "timetable/template_model.h"

#include <QPoint>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace timetable::forms {

class WeekGrid;

class Form_birebir3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_birebir3(QWidget* parent = nullptr);
    ~Form_birebir3() override;

    TemplateModel& model() { return *model_; }
    WeekGrid* grid(int which) const;

    // Cell clicks (secildi, sagtusbas), the menu's operations, "Kaydet", the prints.
    void secildi(int grid, int n);
    void sagtusbas(int grid, int n, const QPoint& globalPos);
    void islemler(const QString& op);
    void kaydet();
    void yazdir(int grid);

    // Test hook: gets the cell menu instead of showing it and returns the chosen action
    // (nullptr = closed without a choice).
    using MenuHook = std::function<QAction*(QMenu*)>;
    static void setMenuHook(MenuHook hook);

private:
    void chooseTeacher(int index);
    void chooseLesson(int index);
    void chooseClass(int index);
    void showStartTimes(int n);
    void repaintGrids();

    int mode_;
    std::unique_ptr<TemplateModel> model_;
    QComboBox* teachers_ = nullptr;
    QComboBox* lessons_ = nullptr;
    QComboBox* classes_ = nullptr;
    WeekGrid* teacherGrid_ = nullptr;
    WeekGrid* classGrid_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* printTeacher_ = nullptr;
    QPushButton* printClass_ = nullptr;
};

}  // namespace timetable::forms
