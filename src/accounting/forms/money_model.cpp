/*
 * Formats result set cells for display and lets header texts be replaced at run time. Other roles
 * and column types go to the base model.
 */
#include "accounting/forms/money_model.h"

#include "accounting/account.h"
#include "platform/text/formats.h"

namespace accounting {

// The signal makes attached views repaint the header at once.
void MoneyModel::setHeader(int section, const QString& text)
{
    headers_[section] = text;
    Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
}

QVariant MoneyModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && resultSet() && index.isValid()) {
        const platform::ResultSet& rs = *resultSet();
        const int row = rowOf(index.row());
        // Grid columns are matched to the set by name, so their order may differ; an unknown name
        // gives -1 and falls through to the base model.
        const int col = rs.columnIndex(gridColumns()[index.column()].column);
        if (row >= 0 && col >= 0) {
            const platform::ColumnDef& def = rs.column(col);
            // Only numerics with scale 2 count as money, and a null amount is shown as zero.
            if (def.type == platform::ColumnType::Numeric && def.scale == 2)
                return moneyText(rs.isNull(row, col) ? Decimal() : rs.number(row, col));
            if (def.type == platform::ColumnType::Date) {
                const QDate d = rs.date(row, col);
                return d.isValid() ? platform::dateText(d) : QString();
            }
        }
    }
    return ResultSetModel::data(index, role);
}

QVariant MoneyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && headers_.contains(section)) return headers_[section];
    return ResultSetModel::headerData(section, orientation, role);
}

}  // namespace accounting
