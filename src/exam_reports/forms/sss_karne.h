#pragma once
// The result cards of every student the results workbench hands over.

#include "platform/ui/form.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

namespace exam_reports::forms {

class Form_sss_karne : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_sss_karne(QWidget* parent = nullptr);

    void setKind(int kind);
    // "Karne Önizleme ve Yazıcı".
    void printCards();

private:
    QList<QLineEdit*> footers_;
    QButtonGroup* kind_ = nullptr;
    QCheckBox* ranks_ = nullptr;
    QLineEdit* switch_ = nullptr;
};

}  // namespace exam_reports::forms
