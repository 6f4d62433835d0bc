#pragma once
// 00_kullan4: the student's own password change "Kullanıcı İşlemleri" (degisken4 rec_no,
// degisken1 name, degisken2 login name, degisken3 empty). "Kaydet" checks the new
// four-digit password twice and writes it into the student's register row.

#include "platform/ui/form.h"

class QLineEdit;

class Form_00_kullan4 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_kullan4(QWidget* parent = nullptr);
    void save();

private:
    qint64 recNo_ = 0;
    QLineEdit* newName_ = nullptr;
    QLineEdit* newLogin_ = nullptr;
    QLineEdit* pass_ = nullptr;
    QLineEdit* repeat_ = nullptr;
};
