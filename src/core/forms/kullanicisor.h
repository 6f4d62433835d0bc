#pragma once
// The login dialog: branch, user name and password, teacher or student login. Leaves its
// result in g().hata: "*" supervisor or user, "+" teacher, "-" student, "/" closed.
// With g().kullanrenk 1 it checks the credentials again on the open connection.

#include "core/login.h"
#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Form_kullanicisor : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_kullanicisor(QWidget* parent = nullptr);

    void reject() override;

private:
    void onayla();
    void fillList(int select);
    void setKind(QCheckBox* ticked);

    bool relogin_ = false;
    core::LoginKind giris_ = core::LoginKind::Normal;
    core::BranchStore store_;
    bool storeOpen_ = false;
    QComboBox* kurum_ = nullptr;
    QLineEdit* kod_ = nullptr;  // never shown: filled from the chosen slot
    QLineEdit* kullanici_ = nullptr;
    QLineEdit* sifre_ = nullptr;
    QCheckBox* ogretmen_ = nullptr;
    QCheckBox* ogrenci_ = nullptr;
    QPushButton* onayla_ = nullptr;
};
