#pragma once
// 00_kullan2: the account editor "KULLANICI İŞLEMLERİ". Hand-over slots: degisken1 full
// name, degisken2 user name, degisken3 stored password, degisken4 rec_no (0 = new
// account), degisken5 mode (1 = from the list, mirrored into gorevli; 0 = own account).
// Passwords are typed masked and stored hashed; left empty, an existing account keeps its
// password.

#include "platform/ui/form.h"

class QLineEdit;

class Form_00_kullan2 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_kullan2(QWidget* parent = nullptr);

private:
    void save();

    qint64 recNo_ = 0;
    bool mirror_ = false;
    QLineEdit* name_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* repeat_ = nullptr;
};
