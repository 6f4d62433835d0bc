/*
 * Builds the grids and text entries the customer forms use, so that object names, read-only
 * behaviour and sizing are the same in each. makeGrid() joins a result set, a model and a view,
 * and ends with fitGrid(), which a form calls again after it changes the contents.
 */
#include "customers/forms/customer_widgets.h"
#include "platform/ui/form.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace customers::forms {

QTableView* makeGrid(QWidget* parent, const QString& name, platform::ui::ResultSetModel* model,
                     platform::ResultSet* rs, const QList<platform::ui::GridColumn>& columns)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    // The data goes into the model before the view is set up, since fitGrid() below measures the
    // columns and cells that are there.
    model->setResultSet(rs, columns);
    platform::ui::setupGrid(view, model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitGrid(view);
    return view;
}

QList<platform::ui::GridColumn> gridColumns(std::initializer_list<std::pair<const char*, const char16_t*>> cols)
{
    QList<platform::ui::GridColumn> out;
    for (const auto& [column, caption] : cols)
        out << platform::ui::GridColumn{QString::fromLatin1(column), QString::fromUtf16(caption), 0};
    return out;
}

QLineEdit* entry(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // A length of 0 or less sets no limit.
    if (maxLength > 0) platform::ui::limitTyping(e, maxLength);
    return e;
}

// The minimum width is the row header, if visible, plus all columns and 24 pixels: a header of 30
// with columns of 100 and 200 gives 354. It is capped at 1400 so that a wide grid scrolls instead
// of forcing the form wider.
void fitGrid(QTableView* view)
{
    view->resizeColumnsToContents();
    int width = view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0;
    for (int i = 0; i < view->horizontalHeader()->count(); ++i) width += view->columnWidth(i);
    view->setMinimumWidth(qMin(width + 24, 1400));
}

}  // namespace customers::forms
