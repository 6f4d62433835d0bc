#pragma once
// Small pieces the customer-tracking forms share.

#include "platform/table/resultset.h"
#include "platform/ui/resultset_model.h"

#include <QString>

class QLineEdit;
class QTableView;
class QWidget;

namespace customers::forms {

// A read-only grid over a result set, columns sized to their contents.
QTableView* makeGrid(QWidget* parent, const QString& name, platform::ui::ResultSetModel* model,
                     platform::ResultSet* rs, const QList<platform::ui::GridColumn>& columns);
// Grid columns from (column, caption) pairs.
QList<platform::ui::GridColumn> gridColumns(std::initializer_list<std::pair<const char*, const char16_t*>> cols);
// A text entry with a most number of characters.
QLineEdit* entry(QWidget* parent, const char* name, int maxLength);
// Columns of a grid widened to their contents, and the form made wide enough to show them.
void fitGrid(QTableView* view);

}  // namespace customers::forms
