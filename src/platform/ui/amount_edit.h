#pragma once
// The amount box of every money field, and the grid delegate that edits amount cells the
// same way. Both read the typed text with readAmountText: a text that cannot mean one amount
// is refused with a message naming the field, and the box goes back to the value it held.
// Away from the focus the box shows its value with the mask "###,###.##"; with the focus,
// the value as one types it.

#include "platform/table/decimal.h"
#include "platform/text/amount_text.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace platform::ui {

class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    // decimals: the places taken and shown; maxValue: the largest amount taken.
    AmountEdit(QWidget* parent, const QString& name, int decimals, double maxValue, bool negative = false);
    // The value the box holds: the last one it took.
    Decimal value() const { return held_; }
    // Shows a value as the form holds it (no signal).
    void setValue(Decimal v);
    // The field's name in messages; without it, the caption of the label that names the box.
    void setCaption(const QString& caption) { caption_ = caption; }
    QString caption() const;
    const AmountRule& rule() const { return rule_; }
    // Reads the text now, as leaving the box does: true when it was taken (or unchanged).
    bool commit();
    // The box as a user types into it and leaves it.
    void typeAndLeave(const QString& text);

Q_SIGNALS:
    void valueChanged(platform::Decimal before, platform::Decimal after);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void showMasked();
    AmountRule rule_;
    Decimal held_;
    QString caption_;
    bool refusing_ = false;
};

// Edits amount cells of a grid with an AmountEdit; the cell keeps its text when the typed
// text is refused and otherwise gets the value with the mask. The caption in messages is the
// column's header.
class AmountDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    AmountDelegate(QObject* parent, int decimals, double maxValue, bool negative = false);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int decimals_;
    double max_;
    bool negative_;
};

}  // namespace platform::ui
