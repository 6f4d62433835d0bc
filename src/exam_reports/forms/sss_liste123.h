#pragma once
// The sorted and filtered result list of the exam, its list layouts and its exports.

#include "platform/ui/form.h"

class QButtonGroup;
class QComboBox;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace exam_reports::forms {

class Form_sss_liste123 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_liste123(QWidget* parent = nullptr);

    void rebuild();
    void preview();
    // Exports: 0 net and points, 1 every column, 2 TYT, 3 LGS.
    void exportSheet(int kind);
    void exportTxt();
    // Enter or a double click: the result card of the current row.
    void openCard();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QComboBox* okul_ = nullptr;
    QComboBox* bolum_ = nullptr;
    QComboBox* sinif_ = nullptr;
    QComboBox* sort_ = nullptr;
    QComboBox* tyt_ = nullptr;
    QComboBox* ayt_ = nullptr;
    QButtonGroup* number_ = nullptr;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    bool building_ = false;
};

}  // namespace exam_reports::forms
