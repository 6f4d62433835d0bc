/*
 * Builds small standard widgets and keeps stored texts intact while they are shown in combo boxes.
 * A combo may show a trimmed or added entry, yet chosenText() and chosen() return the text as
 * stored until the user picks something. ListDelegate follows the same rule inside a grid: it
 * writes to the model only after a real pick. The state lives in dynamic properties of each combo,
 * so no subclass is needed.
 */
#include "platform/ui/widgets.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace platform::ui {

namespace {
// Set on a grid editor once the user has chosen an entry.
constexpr const char* kPicked = "kurumPicked";
// The trimmed text a grid editor was opened with.
constexpr const char* kStored = "kurumStored";
// The text to hand back unchanged; invalid once it is forgotten.
constexpr const char* kStoredText = "kurumStoredText";
// The index the combo had when the text was remembered.
constexpr const char* kStoredAt = "kurumStoredAt";
constexpr const char* kWatched = "kurumWatched";
}  // namespace

QPushButton* plainButton(QWidget* parent, const QString& text, const QString& name)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a dialog, Qt makes buttons auto-default, and Enter could then press this one.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* displayField(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    // Tab and clicks pass the field by.
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

namespace {
// Remembers the stored text a combo was opened on, until the user picks an entry or the
// list changes under it.
void rememberStored(QComboBox* box, const QVariant& stored, int at)
{
    // Must come after any addItem() of the caller: the inserted row triggers `forget` on a watched
    // box and would wipe the new text.
    box->setProperty(kStoredText, stored);
    box->setProperty(kStoredAt, at);
    // A box can be filled many times but is connected once.
    if (box->property(kWatched).toBool()) return;
    box->setProperty(kWatched, true);
    // Dropping the text is enough; the remembered index means nothing without it.
    auto forget = [box] { box->setProperty(kStoredText, QVariant()); };
    QObject::connect(box, &QComboBox::activated, box, forget);
    QObject::connect(box->model(), &QAbstractItemModel::modelReset, box, forget);
    QObject::connect(box->model(), &QAbstractItemModel::rowsInserted, box, forget);
    QObject::connect(box->model(), &QAbstractItemModel::rowsRemoved, box, forget);
}
}  // namespace

// A null, blank or "0" key means no entry: it returns -1, forgets the old text and leaves the
// box's selection as it is.
int selectStored(QComboBox* box, const QVariant& data, const QString& text)
{
    const QString key = data.toString().trimmed();
    const bool none = !data.isValid() || data.isNull() || key.isEmpty() || key == u"0";
    if (none) {
        rememberStored(box, QVariant(), -1);
        return -1;
    }
    int i = box->findData(data);
    // A key that is no longer in the list gets its own entry, so the record still shows its value.
    if (i < 0) {
        box->addItem(text, data);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
    // Until the user picks, the save is given the entry's stored name as it was stored.
    rememberStored(box, text, i);
    return i;
}

int selectStoredText(QComboBox* box, const QString& stored)
{
    int i = -1;
    if (!stored.trimmed().isEmpty()) {
        // The exact text goes first, then the trimmed one: " Ali " finds the entry "Ali", and
        // chosenText() still returns " Ali ".
        i = box->findText(stored, Qt::MatchExactly);
        if (i < 0) i = box->findText(stored.trimmed(), Qt::MatchExactly);
        if (i < 0) {
            box->addItem(stored);
            i = box->count() - 1;
        }
    }
    // A blank text clears the selection with -1. It is remembered too, so stored blanks come back
    // as blanks while nothing is selected.
    box->setCurrentIndex(i);
    // The entry shows the stored text without the blanks at its ends; until the user picks,
    // the save is given the text as it was stored.
    rememberStored(box, stored, i);
    return i;
}

// For a box that already stands on the right entry; the selection is not changed.
void markStored(QComboBox* box, const QString& stored) { rememberStored(box, stored, box->currentIndex()); }

QString chosenText(const QComboBox* box)
{
    const QVariant stored = box->property(kStoredText);
    // The index is compared as well because a selection changed by code emits no activated(); the
    // stored text must not be returned for another entry.
    if (stored.isValid() && box->currentIndex() == box->property(kStoredAt).toInt()) return stored.toString();
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

// Makes the same choice as chosenText(), so change both together; here a stored text is marked
// with Entered::kept() to tell it from a picked one.
platform::Entered chosen(const QComboBox* box)
{
    const QVariant stored = box->property(kStoredText);
    if (stored.isValid() && box->currentIndex() == box->property(kStoredAt).toInt()) return Entered::kept(stored.toString());
    return box->currentIndex() < 0 ? Entered() : Entered(box->currentText());
}

// `entries` is called for each new editor, so the list is up to date every time; it must not be an
// empty function.
ListDelegate::ListDelegate(QObject* parent, std::function<QStringList()> entries)
    : QStyledItemDelegate(parent), entries_(std::move(entries))
{
}

QWidget* ListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setEditable(false);
    box->addItems(entries_());
    // The view also commits an editor that merely loses the focus, so a real choice has to be
    // flagged.
    connect(box, &QComboBox::activated, box, [box] { box->setProperty(kPicked, true); });
    return box;
}

void ListDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    const QString stored = index.data(Qt::EditRole).toString().trimmed();
    box->setProperty(kStored, stored);
    int i = stored.isEmpty() ? -1 : box->findText(stored);
    // A value missing from the list is added to this editor alone, so that it can be shown.
    if (i < 0 && !stored.isEmpty()) {
        box->addItem(stored);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void ListDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // Without a pick nothing is written; otherwise opening and leaving a cell that holds "Ali "
    // would store "Ali".
    if (!box->property(kPicked).toBool() || box->currentIndex() < 0) return;
    const QString chosen = box->currentText();
    // Picking the entry that was already shown is no change, and the blanks around the stored text
    // stay.
    if (chosen == box->property(kStored).toString()) return;
    model->setData(index, chosen, Qt::EditRole);
}

}  // namespace platform::ui
