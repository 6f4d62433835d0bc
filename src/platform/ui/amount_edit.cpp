/*
 * Keeps an amount apart from the text that shows it: held_ changes only in setValue and commit,
 * and the text is rewritten from it, plain or masked, as the focus comes and goes. commit reads
 * the text by rule_, then either takes the value or restores the old one and shows a message. The
 * delegate puts the same box over a grid cell, but reads and writes the cell itself.
 */
#include "platform/ui/amount_edit.h"

#include "platform/ui/messages.h"

#include <QAbstractItemModel>
#include <QFocusEvent>
#include <QLabel>

namespace platform::ui {

namespace {

// Looks through the whole window for the label whose buddy is the box. "&Tutar :" gives "Tutar";
// without such a label the accessible name serves, then the object name.
QString labelCaption(const QWidget* box)
{
    const QWidget* top = box->window();
    for (const QLabel* l : top->findChildren<QLabel*>())
        if (l->buddy() == box) {
            QString t = l->text();
            t.remove(u'&');
            t = t.trimmed();
            while (t.endsWith(u':')) t.chop(1);
            return t.trimmed();
        }
    return box->accessibleName().isEmpty() ? box->objectName() : box->accessibleName();
}

void refuse(QWidget* parent, const QString& caption, const QString& text, const AmountRule& rule, AmountError error)
{
    warn(parent, QStringLiteral("Uyarı"), amountErrorMessage(caption, text, rule, error));
}

}  // namespace

AmountEdit::AmountEdit(QWidget* parent, const QString& name, int decimals, double maxValue, bool negative)
    : QLineEdit(parent), rule_{decimals, Decimal::fromDouble(maxValue), negative}
{
    setObjectName(name);
    setAlignment(Qt::AlignRight);
    showMasked();
    connect(this, &QLineEdit::editingFinished, this, [this] { commit(); });
}

void AmountEdit::setValue(Decimal v)
{
    // Rounds to the rule's places, but does not test its maximum or sign.
    held_ = v.rounded(rule_.decimals);
    if (hasFocus()) setText(amountPlainText(held_, rule_.decimals));
    else showMasked();
}

QString AmountEdit::caption() const { return caption_.isEmpty() ? labelCaption(this) : caption_; }

bool AmountEdit::commit()
{
    // A commit that starts during a refusal, as when the message takes the focus, ends here
    // without a second message.
    if (refusing_) return false;
    // Copied now, because setValue below overwrites the text that the message needs.
    const QString typed = text();
    const AmountReading r = readAmountText(typed, rule_);
    if (!r.value) {
        // The box goes back to what it held before the message, so the message cannot
        // leave it twice.
        refusing_ = true;
        setValue(held_);
        refuse(this, caption(), typed, rule_, r.error);
        refusing_ = false;
        return false;
    }
    const Decimal now = r.value->rounded(rule_.decimals);
    const Decimal before = held_;
    // Stored before the signal, so that a slot calling value() gets the new amount.
    held_ = now;
    if (!hasFocus()) showMasked();
    if (now != before) Q_EMIT valueChanged(before, now);
    return true;
}

void AmountEdit::typeAndLeave(const QString& text)
{
    setText(text);
    commit();
    showMasked();
}

void AmountEdit::focusInEvent(QFocusEvent* e)
{
    // Set before the base handler, which may select the text on entry; a later setText would drop
    // that selection.
    if (!isReadOnly()) setText(amountPlainText(held_, rule_.decimals));
    QLineEdit::focusInEvent(e);
}

void AmountEdit::focusOutEvent(QFocusEvent* e)
{
    // Must come before showMasked, which overwrites the text that commit reads.
    QLineEdit::focusOutEvent(e);  // reads the text (editingFinished) when it changed
    if (!refusing_) showMasked();
}

void AmountEdit::showMasked() { setText(amountMaskText(held_, rule_.decimals)); }

AmountDelegate::AmountDelegate(QObject* parent, int decimals, double maxValue, bool negative)
    : QStyledItemDelegate(parent), decimals_(decimals), max_(maxValue), negative_(negative)
{
}

QWidget* AmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* e = new AmountEdit(parent, QStringLiteral("tutar"), decimals_, max_, negative_);
    e->setCaption(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    return e;
}

void AmountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* e = static_cast<AmountEdit*>(editor);
    const AmountReading r = readAmountText(index.data(Qt::EditRole).toString(), e->rule());
    e->setValue(r.value.value_or(Decimal()));
    // setValue shows the mask while the editor has no focus, so the plain text is set here in
    // either case.
    e->setText(amountPlainText(e->value(), decimals_));
}

void AmountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* e = static_cast<AmountEdit*>(editor);
    const QString typed = e->text();
    const AmountReading r = readAmountText(typed, e->rule());
    if (!r.value) {
        refuse(editor->window(), e->caption(), typed, e->rule(), r.error);
        return;
    }
    model->setData(index, amountMaskText(*r.value, decimals_), Qt::EditRole);
}

}  // namespace platform::ui
