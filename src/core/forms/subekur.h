#pragma once
// Sets up the embedded database of a new branch: branch name and the supervisor's full
// name, user name and password, asked once. Works on core::pendingBranch().

#include "platform/ui/form.h"

class QLineEdit;

class Form_subekur : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_subekur(QWidget* parent = nullptr);

private:
    void onayla();

    QLineEdit* sube_ = nullptr;
    QLineEdit* adSoyad_ = nullptr;
    QLineEdit* kullanici_ = nullptr;
    QLineEdit* sifre_ = nullptr;
    QLineEdit* tekrar_ = nullptr;
};
