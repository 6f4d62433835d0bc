/*
 * Watches the events of the whole application for two purposes. When a file dialog is polished, it
 * gets a proxy model that writes the dates in Turkish. When a letter is typed in a drop-down list,
 * closed or open, the filter collects the letters, finds the item with comboTypeAheadMatch() and
 * swallows the key, so that Qt's own search does not run as well.
 */
#include "platform/ui/turkish_input.h"

#include "platform/text/turkish.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLocale>
#include <QPointer>

namespace platform::ui {

namespace {

// The modification date of the file dialog's list in Turkish, month by its short name.
class TurkishDateProxy : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Column 3 of QFileSystemModel is the modification date. The file is looked up by the
        // source model's index, so the proxy's index is mapped first.
        if (role == Qt::DisplayRole && index.column() == 3)
            if (auto* files = qobject_cast<QFileSystemModel*>(sourceModel())) {
                const QDateTime at = files->lastModified(mapToSource(index));
                if (at.isValid())
                    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(at, QStringLiteral("d MMM yyyy HH:mm"));
            }
        return QIdentityProxyModel::data(index, role);
    }
};

// The list of an open combo sits inside a popup container, so the combo is found some steps up the
// parent chain; null for an ordinary list.
QComboBox* comboOfPopup(QObject* view)
{
    for (QObject* p = view->parent(); p; p = p->parent())
        if (auto* c = qobject_cast<QComboBox*>(p)) return c;
    return nullptr;
}

bool isTypedText(const QKeyEvent* e)
{
    // Ctrl, Alt and Meta combinations pass through as shortcuts. Shift makes capitals, and the
    // keypad gives digits.
    if (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    const QString t = e->text();
    // Space is left to the widgets, which use it to open a list or choose an item; Enter and
    // Backspace are not printable.
    return !t.isEmpty() && t.at(0).isPrint() && !t.at(0).isSpace();
}

class TurkishInput : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Polish arrives before a widget is first shown, so the proxy is in place when the list
        // appears. A dialog that already has a proxy keeps it, and the event goes on to the
        // dialog.
        if (e->type() == QEvent::Polish) {
            if (auto* d = qobject_cast<QFileDialog*>(watched); d && !d->proxyModel())
                d->setProxyModel(new TurkishDateProxy(d));
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        if (!isTypedText(key)) return false;
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            // In an editable combo the letters are text for its edit field.
            if (combo->isEditable()) return false;
            const int at = search(combo, key->text(), combo->currentIndex());
            if (at >= 0 && at != combo->currentIndex()) {
                // Setting the index from code does not emit activated(), so the signals of a
                // user's choice are sent by hand; chosenText() and ListDelegate rely on
                // activated() to notice a pick.
                combo->setCurrentIndex(at);
                Q_EMIT combo->activated(at);
                Q_EMIT combo->textActivated(combo->itemText(at));
            }
            return true;
        }
        if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
            QComboBox* combo = comboOfPopup(view);
            // In the open list a letter moves just the highlight; the user still has to confirm
            // the item.
            if (!combo || combo->view() != view || combo->isEditable()) return false;
            const int at = search(combo, key->text(), view->currentIndex().row());
            if (at >= 0) view->setCurrentIndex(combo->model()->index(at, combo->modelColumn(), combo->rootModelIndex()));
            return true;
        }
        return false;
    }

private:
    // Letters typed in quick succession make one text; a pause starts a new one. A new
    // text is looked for after the current item, so that one letter pressed again steps on.
    int search(QComboBox* combo, const QString& text, int current)
    {
        // The time runs from the previous key, not from the first one, and another combo starts a
        // new text.
        const bool goesOn = combo == last_ && since_.isValid() && since_.elapsed() < QApplication::keyboardInputInterval();
        typed_ = goesOn ? typed_ + text : text;
        last_ = combo;
        since_.start();
        // A longer text is tried on the current item first: after "f" has found "FİZİK", "fi"
        // stays there, whereas a new "f" starts one item further on.
        int at = comboTypeAheadMatch(combo, typed_, goesOn ? current : current + 1);
        // An item that really begins with "aa" has been tried by now; failing that, the second "a"
        // counts as another step.
        if (at < 0 && goesOn && typed_.size() > 1 && typed_.count(typed_.at(0)) == typed_.size()) {
            // The same letter again and again: step through the items beginning with it.
            at = comboTypeAheadMatch(combo, text, current + 1);
        }
        return at;
    }

    // Becomes null when the combo is deleted, so a new combo at the same address does not continue
    // the old text.
    QPointer<QComboBox> last_;
    QString typed_;
    QElapsedTimer since_;
};

}  // namespace

// Both sides are put in Turkish upper case before comparing. An empty `typed` would match any
// item, so it gives -1.
int comboTypeAheadMatch(const QComboBox* combo, const QString& typed, int from)
{
    const int n = combo->count();
    if (n == 0 || typed.isEmpty()) return -1;
    const QString want = trUpper(typed);
    // Brings any `from` into range: with 5 items, 5 (one past the last) becomes 0 and -1 becomes
    // 4.
    const int start = ((from % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (trUpper(combo->itemText(i)).startsWith(want)) return i;
    }
    return -1;
}

void installTurkishInput(QCoreApplication* app)
{
    static QPointer<QObject> installed;
    // A second filter would handle keys twice. The pointer clears itself when the application that
    // owns the filter goes, so the next one can be given its own.
    if (installed) return;
    // Native dialogs would ignore the proxy model with the Turkish dates.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    installed = new TurkishInput(app);
    app->installEventFilter(installed);
}

}  // namespace platform::ui
