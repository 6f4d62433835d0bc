#pragma once
// Definition cards of one kind (kart_no; kind 1 = study halls): the list.

#include "definitions/forms/definition_list.h"

class QLineEdit;

namespace definitions::forms {

class Form_hazir_kart : public DefinitionList {
    Q_OBJECT
public:
    explicit Form_hazir_kart(QWidget* parent = nullptr);

protected:
    void refreshFields() override;

private:
    void deleteCard();

    QLineEdit* name_;
    QLineEdit* capacity_;
};

}  // namespace definitions::forms
