#pragma once
// Small widgets of the register's forms: a date box that may stay empty, the register's
// grid model with its order and filter colours, and the pages of the register's page frame.

#include "platform/ui/resultset_model.h"

#include <QColor>
#include <QDate>
#include <QLineEdit>
#include <QWidget>
#include <functional>

namespace students::forms {

class Form_00_ogrenci_ana;

// Day/month/four-digit year typed through a mask; empty is a valid state.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // Invalid when empty or unreadable.
    QDate date() const;
    void setDate(const QDate& d);
    bool isEmptyDate() const;
    // Empty, or a real date.
    bool isAcceptable() const { return isEmptyDate() || date().isValid(); }
};

// Colours of the register's list.
inline const QColor kListWhite(255, 255, 255);
inline const QColor kListPink(255, 232, 225);
inline const QColor kOrderYellow(255, 255, 128);

// The list grid's model: the column of the order in force yellow, the rest in the list's
// colour (white, or pink while a filter is in force).
class RegisterGridModel : public platform::ui::ResultSetModel {
    Q_OBJECT
public:
    using ResultSetModel::ResultSetModel;
    void setKeyColumn(int gridColumn) { key_ = gridColumn; }
    int keyColumn() const { return key_; }
    void setListColour(const QColor& c) { base_ = c; }
    QColor listColour() const { return base_; }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    int key_ = 1;
    QColor base_ = kListWhite;
};

// A page of the register's page frame. The page that a later part of the register brings
// registers itself by its number; until then the frame shows a placeholder.
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    explicit RegisterPage(QWidget* parent = nullptr) : QWidget(parent) {}
    // The register's row-change refresh; `active` tells whether this page is the one shown.
    virtual void refreshRow(bool active) { (void)active; }
};

using RegisterPageFactory = std::function<RegisterPage*(Form_00_ogrenci_ana* form)>;
// Page number 1..9.
bool registerRegisterPage(int number, RegisterPageFactory factory);
RegisterPageFactory registerPageFactory(int number);

}  // namespace students::forms
