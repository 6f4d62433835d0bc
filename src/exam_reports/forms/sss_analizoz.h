#pragma once
// Item analysis of the exam open in the results workbench.

#include "platform/ui/form.h"

#include <QList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_analizoz : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_analizoz(QWidget* parent = nullptr);

    void setBooklet(int kitap);          // 1..4
    void setCondition(int which, int entry);  // which 1 school, 2 department, 3 class; entry 0 = "Tümü"
    void show_();                         // "göster"
    void setTest(int t);
    void setListKind(int kind);           // 1..9
    void setTopicsPrinted(bool on);
    bool students();                      // "öğrenciler"; false when the question has no letter key
    bool print();
    void exportSheet();
    QString detailText() const;

private:
    void rowChanged();
    QComboBox* booklet_ = nullptr;
    QComboBox* conds_[3] = {};
    QComboBox* kind_ = nullptr;
    QList<QRadioButton*> tests_;
    QRadioButton* marks_ = nullptr;
    QRadioButton* topics_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* boxes_[9] = {};
};

}  // namespace sinav::forms
