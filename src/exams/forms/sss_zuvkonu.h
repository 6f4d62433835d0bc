#pragma once
// Question topics and booklet-B numbers of the exam opened in the exam list.

#include "platform/ui/form.h"

#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sinav::forms {

class ButtonColumnsModel;

class Form_sss_zuvkonu : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_zuvkonu(QWidget* parent = nullptr);

    bool topicsRead() const { return topicsRead_; }
    // The current question (sorsay physical row), as the grid shows it.
    void setCurrentQuestion(int row);
    void openChooser();
    bool chooserVisible() const;
    QList<int> enabledNumbers() const;
    void chooseNumber(int b);
    void clearB();  // "Sil"
    void pickTopic();
    void typeCode(const QString& text);
    int save();
    void buildKeys();
    void writeTemplate();
    void readTemplate();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void rowChanged();
    void refresh();
    bool topicsRead_ = false;
    QTableView* grid_ = nullptr;
    ButtonColumnsModel* model_ = nullptr;
    QLineEdit* aNo_ = nullptr;
    QLineEdit* bNo_ = nullptr;
    QGroupBox* chooser_ = nullptr;
    QLabel* chooserText_ = nullptr;
    QList<QPushButton*> numbers_;
    QPushButton* save_ = nullptr;
    QPushButton* readButton_ = nullptr;
};

}  // namespace sinav::forms
