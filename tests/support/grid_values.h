#pragma once
// Whether a grid shows its values whole: the cells (and headers) whose text is wider than
// their column, as the item view would cut them with "…".

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

namespace testenv {

// "row,column: text" for each cut cell of the first `rows` rows; only the grid columns in
// `columns` when it is not empty.
inline QStringList cutCells(QTableView* view, const QList<int>& columns = {}, int rows = 200)
{
    QStringList out;
    const QAbstractItemModel* m = view->model();
    if (!m) return {QStringLiteral("no model")};
    const int margin = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const QFontMetrics fm(view->font());
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c) || (!columns.isEmpty() && !columns.contains(c))) continue;
        const int width = view->columnWidth(c);
        const QString heading = m->headerData(c, Qt::Horizontal).toString();
        if (view->horizontalHeader()->sectionSizeHint(c) > width)
            out << QStringLiteral("header %1: %2").arg(c).arg(heading);
        for (int r = 0; r < std::min(rows, m->rowCount()); ++r) {
            const QString text = m->index(r, c).data().toString();
            if (fm.horizontalAdvance(text) + margin > width) out << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(text);
        }
    }
    return out;
}

}  // namespace testenv
