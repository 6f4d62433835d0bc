#include "platform/ui/resultset_model.h"

#include <algorithm>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

namespace platform::ui {

ResultSetModel::ResultSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void ResultSetModel::setResultSet(ResultSet* rs, const QList<GridColumn>& columns)
{
    beginResetModel();
    rs_ = rs;
    cols_ = columns;
    if (rs_ && cols_.isEmpty())
        for (const ColumnDef& d : rs_->columns()) cols_ << GridColumn{d.name, d.name};
    colIndex_.clear();
    for (const GridColumn& c : cols_) colIndex_ << (rs_ ? rs_->columnIndex(c.column) : -1);
    endResetModel();
}

void ResultSetModel::refresh()
{
    beginResetModel();
    if (rs_) {
        colIndex_.clear();
        for (const GridColumn& c : cols_) colIndex_ << rs_->columnIndex(c.column);
    }
    endResetModel();
}

int ResultSetModel::rowOf(int gridRow) const
{
    if (!rs_ || gridRow < 0 || gridRow >= rs_->count()) return -1;
    return rs_->rowAt(gridRow);
}

// The result-set column of a grid column; -1 when the set has since been read again with
// fewer columns and the grid has not been refreshed yet (a message box can repaint it first).
int ResultSetModel::columnOf(int gridColumn) const
{
    const int col = colIndex_.value(gridColumn, -1);
    return rs_ && col < rs_->columnCount() ? col : -1;
}

int ResultSetModel::gridRowOf(int row) const { return rs_ ? rs_->positionOf(row) : -1; }

int ResultSetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !rs_ ? 0 : rs_->count();
}

int ResultSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant ResultSetModel::data(const QModelIndex& index, int role) const
{
    if (!rs_ || !index.isValid()) return {};
    const int row = rowOf(index.row());
    const int col = columnOf(index.column());
    if (row < 0) return {};
    switch (role) {
    case Qt::DisplayRole:
        if (col < 0) return {};
        if (rs_->column(col).type == ColumnType::Logical) return {};
        return rs_->text(row, col);
    case Qt::EditRole:
        return col < 0 ? QVariant() : rs_->value(row, col);
    case Qt::CheckStateRole:
        if (col >= 0 && rs_->column(col).type == ColumnType::Logical)
            return rs_->logical(row, col) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = cols_[index.column()].align;
        if (col >= 0 && rs_->column(col).isNumeric() && a == (Qt::AlignLeft | Qt::AlignVCenter))
            a = Qt::AlignRight | Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    case Qt::ForegroundRole:
        if (textColour_) {
            QColor c = textColour_(*rs_, row);
            if (c.isValid()) return c;
        }
        return {};
    case Qt::BackgroundRole:
        if (colour_) {
            QColor c = colour_(*rs_, row);
            if (c.isValid()) return c;
        }
        if (columnColour_) {
            QColor c = columnColour_(index.column());
            if (c.isValid()) return c;
        }
        return {};
    default:
        return {};
    }
}

bool ResultSetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!rs_ || !index.isValid() || !cols_[index.column()].editable) return false;
    const int row = rowOf(index.row());
    const int col = columnOf(index.column());
    if (row < 0 || col < 0) return false;
    if (role == Qt::CheckStateRole) rs_->setValue(row, col, value.toInt() == Qt::Checked);
    else if (role == Qt::EditRole) rs_->setValue(row, col, value);
    else return false;
    Q_EMIT dataChanged(index, index);
    return true;
}

void ResultSetModel::setHeaderColour(int gridColumn, const QColor& background, const QColor& text)
{
    headerColours_[gridColumn] = {background, text};
    Q_EMIT headerDataChanged(Qt::Horizontal, gridColumn, gridColumn);
}

QVariant ResultSetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && (role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const auto it = headerColours_.constFind(section);
        if (it == headerColours_.constEnd()) return {};
        const QColor& c = role == Qt::BackgroundRole ? it->first : it->second;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section < cols_.size() ? cols_[section].caption : QVariant();
    return section + 1;
}

Qt::ItemFlags ResultSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !cols_[index.column()].editable) return f;
    const int col = columnOf(index.column());
    if (col >= 0 && rs_ && rs_->column(col).type == ColumnType::Logical) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

namespace {

// The width the header needs to show heading `section` whole, in the header's style and font.
int headingWidth(QHeaderView* header, int section)
{
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = section;
    opt.text = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    opt.fontMetrics = header->fontMetrics();
    opt.textAlignment = header->defaultAlignment();
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

}  // namespace

void setupGrid(QTableView* view, ResultSetModel* model)
{
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    // A column is at least as wide as its heading, so that the heading reads whole.
    for (int i = 0; i < model->gridColumns().size(); ++i)
        if (model->gridColumns()[i].width > 0)
            view->setColumnWidth(i, std::max(model->gridColumns()[i].width, headingWidth(view->horizontalHeader(), i)));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model](const QModelIndex& current, const QModelIndex&) {
                         if (!model->resultSet() || !current.isValid()) return;
                         const int row = model->rowOf(current.row());
                         if (row >= 0) model->resultSet()->setCurrent(row);
                     });
}

void syncCurrent(QTableView* view, ResultSetModel* model)
{
    if (!model->resultSet()) return;
    const int g = model->gridRowOf(model->resultSet()->current());
    if (g < 0) return;
    view->selectRow(g);
    view->scrollTo(model->index(g, 0));
}

}  // namespace platform::ui
