#pragma once
// Sub-lessons of the questions of the current exam and the real question counts.

#include "platform/ui/form.h"

#include <QList>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

namespace sinav::forms {

class Form_sss_sorusayi : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_sorusayi(QWidget* parent = nullptr);

    // Choice x (1..5) for the current question.
    void choose(int x);
    bool save();
    void done(int r) override;
    QString countText(int t, int d) const;  // d 0 = the test

private:
    void rowChanged();
    void refreshCounts();

    bool saved_ = false;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QLineEdit* test_ = nullptr;
    QLineEdit* lesson_ = nullptr;
    QLineEdit* number_ = nullptr;
    QList<QRadioButton*> choice_;
    QLabel* counts_[13][5] = {};
    QLabel* names_[13][5] = {};
};

}  // namespace sinav::forms
