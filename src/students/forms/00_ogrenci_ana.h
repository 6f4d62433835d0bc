#pragma once
// The student register: one list of the season's students (registered, candidates,
// deleted), its orders, type-ahead, search and class filter, the detail panel of the
// current student, the page frame and the buttons that open the student's popups.

#include "platform/ui/form.h"

#include <QList>
#include <QMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace platform {
class ResultSet;
}
namespace students {
enum class InterviewKind;
}

namespace students::forms {

class RegisterGridModel;
class RegisterPage;

class Form_00_ogrenci_ana : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_ogrenci_ana(QWidget* parent = nullptr);

    // Shows the load failure instead of the list when the opening failed.
    int exec() override;
    void activate() override;

    // The row-change refresh: panel, photo, season markers and pages for the current row.
    void refreshRow();
    // A row left the list (group and season moves): the count box goes down by one.
    void rowRemoved();
    // Redraws the list from cur_ogrenci and selects its current row.
    void redraw();

    bool loaded() const { return loaded_; }
    platform::ResultSet& list() const;
    QTableView* grid() const { return grid_; }
    RegisterGridModel* gridModel() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void showTitle();
    void setOrder(bool byNumber);
    void search();
    void chooseClass(int index);
    void wholeList();
    void showFilterCaptions();
    void syncGrid();
    void openCard();
    void newStudent();
    void editStudent();
    void editParents();
    void openInterviews(students::InterviewKind kind);
    bool mayEdit() const;

    bool loaded_ = false;
    bool syncing_ = false;
    int count_ = 0;

    QLineEdit* title_ = nullptr;
    QTableView* grid_ = nullptr;
    RegisterGridModel* model_ = nullptr;
    QRadioButton* byName_ = nullptr;
    QRadioButton* byNumber_ = nullptr;
    QLineEdit* typeAhead_ = nullptr;
    QLineEdit* searchBox_ = nullptr;
    QComboBox* searchField_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QComboBox* classes_ = nullptr;
    QPushButton* wholeList_ = nullptr;
    QLabel* filterHeading_ = nullptr;
    QLabel* filterValue_ = nullptr;
    QLineEdit* countBox_ = nullptr;
    QLineEdit* recordBox_ = nullptr;
    QPushButton* nameButton_ = nullptr;
    QMap<QString, QLineEdit*> panel_;
    QLabel* photo_ = nullptr;
    QList<QLabel*> years_;
    QTabWidget* pages_ = nullptr;
    QList<RegisterPage*> pageWidgets_;
};

}  // namespace students::forms
