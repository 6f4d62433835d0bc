#pragma once
// Grid columns wide enough for what they hold: a column set narrower than its values (a
// reader file's answers, a long name) widens until its header and its values show whole.

#include <QStringList>

class QTableView;

namespace platform::ui {

// Widens the columns of `view` whose values or header do not fit, each up to `cap` pixels
// (0: half the screen's width); a column is never narrowed. With `only`, just the columns of
// those result-set names (a grid over a ResultSetModel). The rows looked at are the first
// thousand, as Qt's own fitting does.
void widenColumnsToValues(QTableView* view, const QStringList& only = {}, int cap = 0);

}  // namespace platform::ui
