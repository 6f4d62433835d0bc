#pragma once
// The checks that hold for every form, run on one open form offscreen: its title, no English
// button caption, its first focus and the Tab order over its input widgets in reading order
// (top to bottom, left to right, a group box read as a whole), each page of a tab widget on
// its own. Forms tests call walkForm() on a form they
// built; the generic test walks every registered form with it.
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

namespace testenv {

// A widget the user types into or chooses in.
inline bool isInputKind(const QWidget* w)
{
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

// b comes before a in reading order: both share a line (each one's height holds the other's
// middle) and b is to the left, or b begins higher up.
inline bool readsBefore(const QRect& b, const QRect& a)
{
    const bool sameLine = b.center().y() >= a.top() && b.center().y() <= a.bottom() && a.center().y() >= b.top() &&
                          a.center().y() <= b.bottom();
    if (sameLine) return b.left() < a.left();
    return b.top() < a.top();
}

// A box read as a whole (a group box, a tab widget, a stacked widget): its contents come
// before what follows it.
inline bool isReadingGroup(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w) ||
           qobject_cast<const QStackedWidget*>(w);
}

// b comes before a in reading order, boxes read as wholes: compared are the two boxes (or
// the widgets themselves) where their paths from the form part.
inline bool readsBeforeIn(QWidget* form, QWidget* b, QWidget* a)
{
    auto path = [form](QWidget* w) {
        QList<QWidget*> p{w};
        for (QWidget* x = w->parentWidget(); x && x != form; x = x->parentWidget())
            if (isReadingGroup(x)) p.prepend(x);
        return p;
    };
    const QList<QWidget*> pb = path(b), pa = path(a);
    qsizetype i = 0;
    while (i < pb.size() && i < pa.size() && pb[i] == pa[i]) ++i;
    QWidget* ub = i < pb.size() ? pb[i] : b;
    QWidget* ua = i < pa.size() ? pa[i] : a;
    if (ub == ua || ub->isAncestorOf(ua) || ua->isAncestorOf(ub)) return false;
    return readsBefore(rectIn(form, ub), rectIn(form, ua));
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
        QList<QWidget*> expected = inputs;
        // Reading order: above before below, then left before right on a line.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](QWidget* a, QWidget* b) { return rectIn(form, a).top() < rectIn(form, b).top(); });
        for (int i = 1; i < expected.size(); ++i)
            for (int j = i; j > 0 && readsBeforeIn(form, expected[j], expected[j - 1]); --j)
                expected.swapItemsAt(j, j - 1);
        if (checkFirst && form->property(platform::ui::kOwnFirstFocus).toString().trimmed().isEmpty() &&
            first != expected.first())
            faults << QStringLiteral("%1%2: first focus on %3, not on %4")
                          .arg(name, where, first ? describe(first) : QStringLiteral("nothing"), describe(expected.first()));
        // Walk from the first field of the reading order.
        expected.first()->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QList<QWidget*> chain = tabChain(form, expected.first());
        for (int i = 1; i < chain.size(); ++i)
            if (readsBeforeIn(form, chain[i], chain[i - 1]))
                faults << QStringLiteral("%1%2: Tab goes from %3 back to %4")
                              .arg(name, where, describe(chain[i - 1]), describe(chain[i]));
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
