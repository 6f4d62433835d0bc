#pragma once
// The definition lists of the ledger: 33_gg_t (main headings of a section, staff cards in the
// personnel section), 33_gg_ta (sub headings of one main heading) and 33_gg_b (banks, or the
// current accounts when opened for kind 3). Changes go through the editor 33_gg_ty.

#include "platform/ui/form.h"

class QLineEdit;
class QTableView;
namespace accounting {
class MoneyModel;
}

class DefinitionList : public platform::ui::Form {
    Q_OBJECT
public:
    enum Mode { Main, Sub, Banks };
    DefinitionList(QWidget* parent, Mode mode);
    void activate() override;
    void subList(int gridRow);  // "Alt Başlıklar"
    void edit(int gridRow);     // "Düzenle"
    void create();              // the new button
    void remove(int gridRow);   // "Sil"

private:
    void placeButtons();
    void showName();
    Mode mode_;
    int subKind_ = 0;  // the kind cur_gg2 was read with
    QString set_;
    accounting::MoneyModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* name_ = nullptr;
    class QPushButton* new_ = nullptr;
};

class Form_33_gg_t : public DefinitionList {
public:
    explicit Form_33_gg_t(QWidget* parent = nullptr) : DefinitionList(parent, Main) {}
};
class Form_33_gg_ta : public DefinitionList {
public:
    explicit Form_33_gg_ta(QWidget* parent = nullptr) : DefinitionList(parent, Sub) {}
};
class Form_33_gg_b : public DefinitionList {
public:
    explicit Form_33_gg_b(QWidget* parent = nullptr) : DefinitionList(parent, Banks) {}
};
