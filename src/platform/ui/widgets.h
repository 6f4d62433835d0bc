#pragma once
// Small widget makers that every form uses the same way.

#include "platform/text/entered.h"

#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform::ui {

// A push button that never becomes the default by focus (Enter stays with the form's
// default button), named for tests.
QPushButton* plainButton(QWidget* parent, const QString& text, const QString& name);
// A read-only field that shows a value of the current row and takes no focus.
QLineEdit* displayField(QWidget* parent, const QString& name);

// Makes the entry of a combo whose data is `data` current. A stored value the list no longer
// holds (a teacher who left, a hall that was removed) is added as it was stored, with `text`,
// so that saving without choosing writes it back unchanged; chosen() gives `text` as stored
// until the user picks. An empty or zero `data` leaves the combo as it is. Returns the index
// made current, -1 when none.
int selectStored(QComboBox* box, const QVariant& data, const QString& text);
// The same for a combo whose entries are the stored texts themselves (a payment kind, an
// institution type): the entry reading `stored` (or reading it without the blanks at its
// ends) is made current, a text the list no longer holds is added as stored, and a blank
// `stored` leaves no entry current. Returns the index made current, -1 when none.
int selectStoredText(QComboBox* box, const QString& stored);
// For a combo a form fills its own way: its current entry shows `stored` (perhaps without
// the blanks at its ends), and chosenText()/chosen() give `stored` as stored until the user
// picks or the list changes.
void markStored(QComboBox* box, const QString& stored);
// What the save writes of a combo: the stored text selectStoredText(), selectStored() or
// markStored() was given, as it was stored (blanks and all), while that entry is current,
// the user has not picked one and the list has not changed; else the text of the current
// entry, empty when no entry is current.
QString chosenText(const QComboBox* box);
// The same for a save that trims what was typed: the stored text as kept, a picked entry as typed.
platform::Entered chosen(const QComboBox* box);

// Edits a grid cell with a drop-down of fixed entries. The drop-down opens on the stored
// value (a value missing from the list is shown as stored, an empty cell on no entry), and
// the cell changes only when the user picks an entry that differs from it: opening the
// drop-down, moving on or closing it writes nothing.
class ListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ListDelegate(QObject* parent, std::function<QStringList()> entries);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    std::function<QStringList()> entries_;
};

}  // namespace platform::ui
