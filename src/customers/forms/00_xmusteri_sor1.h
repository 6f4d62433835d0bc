#pragma once
// 00_xmusteri_sor1: adds a customer or changes the current one of sql_musteri.

#include "platform/ui/form.h"

#include <QList>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace customers::forms {

class Form_00_xmusteri_sor1 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit Form_00_xmusteri_sor1(QWidget* parent = nullptr);

private:
    void save();

    QMap<QString, QLineEdit*> texts_;
    QComboBox* kind_ = nullptr;
    QSpinBox* price_ = nullptr;
    QList<QRadioButton*> status_;
    QList<QCheckBox*> products_;
};

}  // namespace customers::forms
