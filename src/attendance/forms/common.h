#pragma once
// Pieces the attendance screens share: the title line, a read-only grid over a result set,
// the print of a layout over a result set.

#include "platform/table/resultset.h"
#include "platform/ui/resultset_model.h"

#include <QString>

class QLabel;
class QTableView;
class QWidget;

namespace attendance::forms {

QLabel* titleLabel(QWidget* parent, const QString& text);
// A grid over `rs` with these columns, rows selected whole, named `name`.
QTableView* makeGrid(QWidget* parent, const QString& name, platform::ui::ResultSetModel* model,
                     platform::ResultSet* rs, const QList<platform::ui::GridColumn>& columns, bool editable = false);
// Previews the layout `layout` (e.g. "devform\\devam_gunluk") over `rows`, known to the
// layout as `cursorName`. A layout that cannot be opened is said in a message box.
void previewLayout(QWidget* parent, const QString& layout, const platform::ResultSet& rows, const QString& cursorName);

}  // namespace attendance::forms
