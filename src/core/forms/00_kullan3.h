#pragma once
// 00_kullan3: the permission editor " Yetkilendirme İşlemleri " of one user (degisken1 name,
// degisken2 user name, degisken4 rec_no): fifty flags ticked or not in the grid over
// yetkiler, refused rows in red. "Onayla" stores them; after a failed read nothing can be
// stored (it would store fifty "1").

#include "platform/ui/form.h"

class QPushButton;
class QTableView;

namespace platform::ui {
class ResultSetModel;
}

class Form_00_kullan3 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_kullan3(QWidget* parent = nullptr);
    bool readFailed() const { return !read_; }
    // Ticks or unticks flag n (1..50), as a click on its box does.
    void setFlag(int n, bool allowed);

private:
    void confirm();

    qint64 recNo_ = 0;
    bool read_ = false;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
    QPushButton* ok_ = nullptr;
};
