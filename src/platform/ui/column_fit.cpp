/*
 * Measures the chosen visible columns by the larger of their value and header hints, limits that
 * to cap, and sets a width only when it grows.
 */
#include "platform/ui/column_fit.h"

#include "platform/ui/resultset_model.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace platform::ui {

void widenColumnsToValues(QTableView* view, const QStringList& only, int cap)
{
    if (!view || !view->model()) return;
    if (cap <= 0) {
        const QScreen* s = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
        // An area 1920 pixels wide gives 960; 680 serves when there is no screen.
        cap = s ? s->availableGeometry().width() / 2 : 680;
    }
    const auto* grid = qobject_cast<const ResultSetModel*>(view->model());
    QHeaderView* header = view->horizontalHeader();
    for (int c = 0; c < view->model()->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        // Names can be matched only through a ResultSetModel; over another model a non-empty list
        // skips every column.
        if (!only.isEmpty() && !(grid && c < grid->gridColumns().size() && only.contains(grid->gridColumns()[c].column)))
            continue;
        // The cast is needed because QTableView makes sizeHintForColumn protected.
        const int need = std::min(cap, std::max(static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c), header->sectionSizeHint(c)));
        if (need > view->columnWidth(c)) view->setColumnWidth(c, need);
    }
}

}  // namespace platform::ui
