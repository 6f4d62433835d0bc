#pragma once
// Adds a branch to the local branch list: institution code and control number. Without a
// server, a branch whose embedded database is not there yet gets it set up (subekur).

#include "platform/ui/form.h"

class QLineEdit;

class Form_kullanicinew : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_kullanicinew(QWidget* parent = nullptr);

private:
    void onayla();

    QLineEdit* kod1_ = nullptr;
    QLineEdit* kod2_ = nullptr;
};
