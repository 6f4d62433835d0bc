#pragma once
// The lesson list of the topic bank: a lesson's topics, and the reload of the whole bank.

#include "platform/ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace sinav::forms {

class ButtonColumnsModel;

class Form_sss_dersler : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_dersler(QWidget* parent = nullptr);
    // "Konular" of a lesson (cur_ders view position).
    void openTopics(int position);
    // The reload from the local topic file.
    void reload();
    bool topicsRead() const { return topicsRead_; }

private:
    bool topicsRead_ = false;
    QTableView* grid_ = nullptr;
    ButtonColumnsModel* model_ = nullptr;
    QLabel* counter_ = nullptr;
    QLabel* fault_ = nullptr;
};

class Form_sss_derskonu : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_derskonu(QWidget* parent = nullptr);
    // The buttons of a row (cur_konu physical row).
    void choose(int row);
    void remove(int row);
    void edit(int row);
    void addNew();
    void importSheet();
    void setByCode(bool byCode);
    QString counterText() const;

private:
    void refresh();
    QTableView* grid_ = nullptr;
    ButtonColumnsModel* model_ = nullptr;
    QLabel* counter_ = nullptr;
    bool byCode_ = true;
};

class Form_sss_derskonuyeni : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_derskonuyeni(QWidget* parent = nullptr);
    bool save();

private:
    QLineEdit* code_ = nullptr;
    QLineEdit* name_ = nullptr;
};

}  // namespace sinav::forms
