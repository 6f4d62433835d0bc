#pragma once
// The checks that hold for every form, run on one open form offscreen: its title, no English
// button caption, its first focus, inputs the keyboard never reaches, and the Tab order: Tab
// pressed from the first input, the chain it makes compared with the reading order worked out
// here from where the inputs stand on the screen (top to bottom, left to right, a box the user
// sees read as a whole; the few forms read down columns are named below), each page of a tab
// widget on its own. Forms tests call walkForm() on a form they built; the generic test walks
// every registered form with it.
//
// A form leaves the walk only with a stated reason, in the dynamic properties
// platform::ui::kNoFormWalk (the whole form) or platform::ui::kOwnFirstFocus (first focus
// elsewhere on purpose).

#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>
#include <map>

namespace testenv {

// A widget the user types into or chooses in: Qt's inputs, and a widget of the program's own
// that takes the focus (a drawn grid the arrows move in).
inline bool isInputKind(const QWidget* w)
{
    if (!QByteArray(w->metaObject()->className()).startsWith('Q') && !qobject_cast<const QAbstractButton*>(w) &&
        (w->focusPolicy() & Qt::TabFocus))
        return true;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QRadioButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

// The input widgets the user can reach on what the form shows now: visible, enabled, taking
// Tab focus, not a part of another input widget (a spin box's editor).
inline QList<QWidget*> reachableInputs(QWidget* form)
{
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->window() != form || !isInputKind(w) || !w->isVisible() || !w->isEnabled()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus)) continue;
        bool part = false;
        for (QWidget* a = w->parentWidget(); a && a != form; a = a->parentWidget())
            if (isInputKind(a)) part = true;
        if (!part) out << w;
    }
    return out;
}

// An input widget the user could change, shown and enabled, that neither Tab nor a click can
// ever focus: the keyboard never reaches it. A read-only box is a display.
inline QList<QWidget*> unreachableInputs(QWidget* form)
{
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (w->window() != form || !isInputKind(w) || !w->isVisible() || !w->isEnabled()) continue;
        if (w->focusPolicy() & Qt::TabFocus) continue;
        // Qt leaves Tab to the chosen button of a group of radio buttons; the arrows reach the rest.
        if (qobject_cast<QRadioButton*>(w) && (w->focusPolicy() & Qt::ClickFocus)) continue;
        if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) continue;
        if (auto* e = qobject_cast<QTextEdit*>(w); e && e->isReadOnly()) continue;
        if (auto* e = qobject_cast<QPlainTextEdit*>(w); e && e->isReadOnly()) continue;
        if (auto* e = qobject_cast<QAbstractSpinBox*>(w); e && e->isReadOnly()) continue;
        // A grid that only shows rows, and a grid one clicks (its keys come from the form).
        if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->editTriggers() == QAbstractItemView::NoEditTriggers) continue;
        bool part = false;
        for (QWidget* a = w->parentWidget(); a && a != form; a = a->parentWidget())
            if (isInputKind(a)) part = true;
        if (!part) out << w;
    }
    return out;
}

inline QRect rectIn(QWidget* form, QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); }

// Forms whose fields are read down columns, each column before the next, and why.
inline const std::map<QString, QString>& readByColumns()
{
    static const std::map<QString, QString> forms{
        {QStringLiteral("00_ogretmen2"), QStringLiteral("the teacher's card: the person's column, then the contacts' column")},
    };
    return forms;
}

// What the user sees as one box, read whole where it stands: a group box with a title or a
// frame, a tab widget's page, a stacked widget's page. A flat box without a title is not seen.
inline bool isSeenBox(const QWidget* w)
{
    if (auto* g = qobject_cast<const QGroupBox*>(w)) return !g->title().isEmpty() || !g->isFlat();
    return qobject_cast<const QTabWidget*>(w) || qobject_cast<const QStackedWidget*>(w);
}

struct Placed {
    QWidget* w;
    QRect r;
};

// Reading order of what stands in one box: lines top to bottom, each left to right; two
// widgets share a line when their middles lie within half the lower one's height of each other.
// By columns: columns left to right (widgets whose widths overlap stand in one), each top to bottom.
inline void readPlaced(QList<Placed>& units, bool byColumns)
{
    if (byColumns) {
        std::stable_sort(units.begin(), units.end(), [](const Placed& a, const Placed& b) { return a.r.left() < b.r.left(); });
        QList<QList<Placed>> columns;
        QList<std::pair<int, int>> spans;
        for (const Placed& u : units) {
            if (!columns.isEmpty() && u.r.left() <= spans.last().second) {
                columns.last() << u;
                spans.last().second = std::max(spans.last().second, u.r.right());
                continue;
            }
            columns.append({u});
            spans.append({u.r.left(), u.r.right()});
        }
        units.clear();
        for (auto& c : columns) {
            std::stable_sort(c.begin(), c.end(), [](const Placed& a, const Placed& b) { return a.r.top() < b.r.top(); });
            units += c;
        }
        return;
    }
    std::stable_sort(units.begin(), units.end(), [](const Placed& a, const Placed& b) {
        return a.r.top() != b.r.top() ? a.r.top() < b.r.top() : a.r.left() < b.r.left();
    });
    QList<QList<Placed>> lines;
    for (const Placed& u : units) {
        if (!lines.isEmpty()) {
            const QRect& f = lines.last().first().r;
            if (std::abs(f.center().y() - u.r.center().y()) <= std::min(f.height(), u.r.height()) / 2) {
                lines.last() << u;
                continue;
            }
        }
        lines.append({u});
    }
    units.clear();
    for (auto& l : lines) {
        std::stable_sort(l.begin(), l.end(), [](const Placed& a, const Placed& b) { return a.r.left() < b.r.left(); });
        units += l;
    }
}

// The order in which a reader meets `inputs` on the form, worked out from where they stand.
inline QList<QWidget*> readingOrder(QWidget* form, const QList<QWidget*>& inputs, QWidget* box = nullptr)
{
    if (!box) box = form;
    QList<Placed> units;
    for (QWidget* w : inputs) {
        if (!box->isAncestorOf(w)) continue;
        QWidget* unit = w;
        for (QWidget* a = w->parentWidget(); a && a != box; a = a->parentWidget())
            if (isSeenBox(a)) unit = a;
        if (std::none_of(units.begin(), units.end(), [unit](const Placed& p) { return p.w == unit; }))
            units.append({unit, rectIn(form, unit)});
    }
    readPlaced(units, box == form && readByColumns().count(form->objectName()));
    QList<QWidget*> out;
    for (const Placed& u : units) {
        if (inputs.contains(u.w)) out << u.w;
        else out += readingOrder(form, inputs, u.w);
    }
    return out;
}

inline QString describe(QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

// The input widget a focus widget belongs to (a spin box for its editor), or the widget.
inline QWidget* ownerOf(QWidget* form, QWidget* w)
{
    for (QWidget* a = w ? w->parentWidget() : nullptr; a && a != form; a = a->parentWidget())
        if (isInputKind(a)) w = a;
    return w;
}

// Tab through the form (the form's own Tab, which no child can keep) from `start` until the
// chain comes round; the input widgets on the way, in order.
inline QList<QWidget*> tabChain(QWidget* form, QWidget* start, int limit = 400)
{
    QList<QWidget*> visited{start};
    for (int i = 0; i < limit; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(form, &tab);
        QWidget* next = ownerOf(form, QApplication::focusWidget());
        if (!next || next == start) break;
        if (isInputKind(next) && !visited.contains(next)) visited << next;
    }
    return visited;
}

// Walks one open form; the faults found, each a sentence. `name` is the form's registered name,
// `forbiddenTitles` the titles that are no caption (the program's name and such).
inline QStringList walkForm(QDialog* form, const QString& name, const QStringList& forbiddenTitles = {},
                            int* mostInputs = nullptr, bool checkFirstFocus = true)
{
    QStringList faults;
    if (!form->property(platform::ui::kNoFormWalk).toString().trimmed().isEmpty()) {
        if (mostInputs) *mostInputs = -1;
        return faults;
    }
    const QString title = form->windowTitle().trimmed();
    if (title.isEmpty()) faults << QStringLiteral("%1: no title").arg(name);
    else if (title.compare(name, Qt::CaseInsensitive) == 0 || forbiddenTitles.contains(title))
        faults << QStringLiteral("%1: title \"%2\" is not its caption").arg(name, title);

    // Qt's own English captions, where a Turkish one belongs.
    static const QStringList english{QStringLiteral("OK"),    QStringLiteral("Cancel"), QStringLiteral("Close"),
                                     QStringLiteral("Yes"),   QStringLiteral("No"),     QStringLiteral("Apply"),
                                     QStringLiteral("Save"),  QStringLiteral("Open"),   QStringLiteral("Print"),
                                     QStringLiteral("Help"),  QStringLiteral("Reset"),  QStringLiteral("Discard")};
    // "No" is also the Turkish short form of "numara": only a dialog's button box can mean it in English.
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>())
        if (const QString t = b->text().remove(u'&').trimmed();
            english.contains(t) && (t != u"No" || qobject_cast<QDialogButtonBox*>(b->parentWidget())))
            faults << QStringLiteral("%1: English button \"%2\"").arg(name, b->text());

    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form, 2000)) {
        faults << QStringLiteral("%1: did not become active").arg(name);
        return faults;
    }
    QApplication::processEvents();

    QList<QWidget*> unreached;  // each said once, on the first page it shows
    auto checkPage = [&](const QString& where, bool checkFirst) {
        const QList<QWidget*> inputs = reachableInputs(form);
        if (mostInputs) *mostInputs = std::max(*mostInputs, int(inputs.size()));
        for (QWidget* w : unreachableInputs(form))
            if (!unreached.contains(w)) {
                unreached << w;
                faults << QStringLiteral("%1%2: the keyboard never reaches %3").arg(name, where, describe(w));
            }
        if (inputs.isEmpty()) return;
        QWidget* first = QApplication::focusWidget();
        while (first && first->parentWidget() && first->parentWidget() != form && isInputKind(first->parentWidget()))
            first = first->parentWidget();
        const QList<QWidget*> expected = readingOrder(form, inputs);
        if (checkFirst && form->property(platform::ui::kOwnFirstFocus).toString().trimmed().isEmpty() &&
            first != expected.first())
            faults << QStringLiteral("%1%2: first focus on %3, not on %4")
                          .arg(name, where, first ? describe(first) : QStringLiteral("nothing"), describe(expected.first()));
        // Walk from the first field of the reading order.
        expected.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QList<QWidget*> chain = tabChain(form, expected.first());
        // The chain against the reading order of what it reached; the first step off it is the fault.
        QList<QWidget*> read;
        for (QWidget* w : expected)
            if (chain.contains(w)) read << w;
        for (int i = 1; i < chain.size() && i < read.size(); ++i)
            if (chain[i] != read[i]) {
                faults << QStringLiteral("%1%2: Tab goes from %3 to %4, not to %5")
                              .arg(name, where, describe(chain[i - 1]), describe(chain[i]), describe(read[i]));
                break;
            }
        for (QWidget* w : inputs) {
            // Tab stops at one button of a group of radio buttons (the chosen one, or the one
            // that had the focus last when the program chose another); the arrows do the rest.
            if (auto* radio = qobject_cast<QRadioButton*>(w)) {
                if (!radio->isChecked()) continue;
                if (std::any_of(chain.begin(), chain.end(), [radio](QWidget* c) {
                        auto* other = qobject_cast<QRadioButton*>(c);
                        return other && (radio->group() ? other->group() == radio->group()
                                                        : other->parentWidget() == radio->parentWidget() &&
                                                              other->autoExclusive() && radio->autoExclusive());
                    }))
                    continue;
            }
            if (!chain.contains(w)) faults << QStringLiteral("%1%2: Tab never reaches %3").arg(name, where, describe(w));
        }
    };

    checkPage(QString(), checkFirstFocus);
    for (QTabWidget* tabs : form->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible()) continue;
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabEnabled(i) || i == was) continue;
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            checkPage(QStringLiteral(" (page \"%1\")").arg(tabs->tabText(i)), false);
        }
        tabs->setCurrentIndex(was);
    }
    return faults;
}

}  // namespace testenv
