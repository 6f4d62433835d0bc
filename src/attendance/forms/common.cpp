/*
 * Holds the pieces the attendance forms share: a heading label, a grid bound to a result set, and
 * the preview of a report layout. The grid helper only connects model and view, so the result set
 * must outlive both.
 */
#include "attendance/forms/common.h"

#include "attendance/attendance.h"
#include "core/install_settings.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"
#include "platform/ui/messages.h"
#include "platform/ui/report_preview.h"

#include <QLabel>
#include <QTableView>

namespace attendance::forms {

QLabel* titleLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("baslik"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QTableView* makeGrid(QWidget* parent, const QString& name, platform::ui::ResultSetModel* model, platform::ResultSet* rs,
                     const QList<platform::ui::GridColumn>& columns, bool editable)
{
    // The model gets its rows and columns before the view is set up on it. A null set with no
    // columns gives an empty grid.
    model->setResultSet(rs, columns);
    auto* grid = new QTableView(parent);
    grid->setObjectName(name);
    platform::ui::setupGrid(grid, model);
    if (!editable) grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

void previewLayout(QWidget* parent, const QString& layout, const platform::ResultSet& rows, const QString& cursorName)
{
    QString error;
    auto l = platform::report::Layout::open(core::workdir(), layout, &error);
    // A layout that cannot be opened ends in a warning, and no renderer is built.
    if (!l) {
        platform::ui::warn(parent, QStringLiteral("Rapor"), error);
        return;
    }
    platform::report::Renderer r(std::move(*l));
    r.setDataSource(rows, cursorName);
    r.setBasePath(core::workdir());
    // The kind captions must be in place before the preview, which draws from this renderer.
    for (const auto& [name, value] : attendance::layoutVariables()) r.setVariable(name, value);
    platform::ui::previewReport(parent, r);
}

}  // namespace attendance::forms
