#pragma once
// ss_txtdosya: the reader layouts of the exam type (cur_txt) — pick the one in use, rename,
// delete, create.

#include "platform/ui/form.h"

class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_ss_txtdosya : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_ss_txtdosya(QWidget* parent = nullptr);

    void sec(int row);
    void duzenle(int row);
    void sil(int row);
    void yeni();
    QTableView* grid() const { return grid_; }

private:
    void refresh();

    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

// ss_txtdosya2: the name of a new layout (sql_yer 0) or a layout's new name.
class QLineEdit;
class Form_ss_txtdosya2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_ss_txtdosya2(QWidget* parent = nullptr);
    void onayla();
    QLineEdit* nameBox() const { return name_; }

private:
    QLineEdit* name_ = nullptr;
    bool creating_ = true;
};
