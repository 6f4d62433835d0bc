#include "sms/forms/sms_widgets.h"

#include "core/globals.h"
#include "platform/ui/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTableView>

namespace sms::forms {

TickModel::TickModel(const QString& tickColumn, QObject* parent) : ResultSetModel(parent), tick_(tickColumn) {}

bool TickModel::isTick(const QModelIndex& index) const
{
    return index.isValid() && index.column() < gridColumns().size() &&
           gridColumns()[index.column()].column.compare(tick_, Qt::CaseInsensitive) == 0;
}

QVariant TickModel::data(const QModelIndex& index, int role) const
{
    const platform::ResultSet* rs = resultSet();
    if (!rs || !index.isValid()) return {};
    const int row = rowOf(index.row());
    if (row < 0) return {};
    if (isTick(index)) {
        const int col = rs->columnIndex(tick_);
        if (role == Qt::CheckStateRole)
            return col >= 0 && !rs->isNull(row, col) && rs->number(row, col).wholePart() == 1 ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole) return {};
    }
    if (role == Qt::ForegroundRole && text_) {
        const QColor c = text_(*rs, row);
        if (c.isValid()) return c;
    }
    return ResultSetModel::data(index, role);
}

bool TickModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    platform::ResultSet* rs = resultSet();
    if (!rs || !isTick(index)) return ResultSetModel::setData(index, value, role);
    if (role != Qt::CheckStateRole) return false;
    const int row = rowOf(index.row());
    const int col = rs->columnIndex(tick_);
    if (row < 0 || col < 0) return false;
    rs->setValue(row, col, value.toInt() == Qt::Checked ? 1 : 0);
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

Qt::ItemFlags TickModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = ResultSetModel::flags(index);
    if (isTick(index)) return (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

void fitToGrid(QDialog* form, QTableView* grid, int maxChars)
{
    grid->resizeColumnsToContents();
    const int limit = grid->fontMetrics().averageCharWidth() * maxChars;
    int total = grid->verticalHeader()->isVisible() ? grid->verticalHeader()->width() : 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c) {
        if (grid->columnWidth(c) > limit) grid->setColumnWidth(c, limit);
        total += grid->columnWidth(c);
    }
    total += grid->frameWidth() * 2 + 24;  // frame and a vertical scroll bar
    int width = total + 40;                // the form's margins
    if (const QScreen* s = QGuiApplication::primaryScreen()) width = std::min(width, s->availableGeometry().width());
    const QSize hint = form->sizeHint();
    form->resize(std::max(width, hint.width()), std::max(560, hint.height()));
}

QLabel* captionLabel(QWidget* parent, const QString& text, const QString& name)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

void brief(QWidget* parent, const QString& text) { platform::ui::notice(parent, text, 3); }

QComboBox* letterBox(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(core::g().exc_alan);
    return c;
}

}  // namespace sms::forms
