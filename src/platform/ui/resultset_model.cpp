/*
 * Shows a ResultSet in a QTableView and writes ticks and edits back to it. Grid rows and columns
 * are positions in the view; rowOf() and columnOf() turn them into the set's physical row and
 * column, and both answer -1 for a stale position, which data(), setData() and ticked() check. A
 * column listed in `ticks_` is handled ahead of the `editable` rules. The model needs its columns
 * before setupGrid() runs, because the widths are read there once; makeTickColumn() then adds a
 * delegate whose clicks and Space presses come back through setData().
 */
#include "platform/ui/resultset_model.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>

namespace platform::ui {

namespace {

// Stored texts break their lines with a carriage return (some with CR LF); a cell shows each
// part on its own line.
QString shownText(QString text)
{
    // Text with plain line feeds or none needs no change.
    if (!text.contains(u'\r')) return text;
    // The pairs go first: replacing single carriage returns first would turn "a\r\nb" into
    // "a\n\nb" and show an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

ResultSetModel::ResultSetModel(QObject* parent) : QAbstractTableModel(parent) {}

// A null `rs` is allowed: the captions stay, there are no rows, and each column index is -1. The
// set must outlive its use here, since the model keeps the bare pointer.
void ResultSetModel::setResultSet(ResultSet* rs, const QList<GridColumn>& columns)
{
    beginResetModel();
    rs_ = rs;
    cols_ = columns;
    // With no columns given, the set's own names serve as captions too, and the widths stay 0.
    if (rs_ && cols_.isEmpty())
        for (const ColumnDef& d : rs_->columns()) cols_ << GridColumn{d.name, d.name};
    colIndex_.clear();
    // `colIndex_` runs parallel to `cols_`: entry i is where grid column i sits in the set.
    for (const GridColumn& c : cols_) colIndex_ << (rs_ ? rs_->columnIndex(c.column) : -1);
    endResetModel();
}

// Keeps the grid columns and looks their names up again, because a set that was read anew may hold
// them at other positions. The reset makes the view drop its indexes and its selection, so
// syncCurrent() is needed afterwards to show the current row again.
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
    // With 3 rows in the view, grid rows 0 to 2 pass and 3 gives -1, so rowAt() is never asked
    // beyond the end.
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
    // A table has no rows below a cell, so a valid parent gives 0.
    return parent.isValid() || !rs_ ? 0 : rs_->count();
}

int ResultSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant ResultSetModel::data(const QModelIndex& index, int role) const
{
    if (!rs_ || !index.isValid()) return {};
    const int row = rowOf(index.row());
    const int col = columnOf(index.column());
    if (row < 0) return {};
    // A tick column answers for its box and hides its text, or the 0 or 1 would be printed as
    // well. The remaining roles, such as the colours, go on to the switch below.
    if (ticks_.contains(index.column())) {
        if (role == Qt::CheckStateRole) return ticked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        if (col < 0) return {};
        // The check state shows a logical value, so it has no text.
        if (rs_->column(col).type == ColumnType::Logical) return {};
        return shownText(rs_->text(row, col));
    case Qt::EditRole:
        // The value goes out raw, without shownText(), so that an editor gets the carriage returns
        // as they are stored.
        return col < 0 ? QVariant() : rs_->value(row, col);
    case Qt::CheckStateRole:
        if (col >= 0 && rs_->column(col).type == ColumnType::Logical)
            return rs_->logical(row, col) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = cols_[index.column()].align;
        // Numbers move to the right only while the column still has the default alignment. A
        // centred number column stays centred, but an explicit left alignment equals the default
        // and is moved as well.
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
        // The row colour wins over the column colour, which is asked only when the row gives none
        // or an invalid one.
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
    // Ticks come before the `editable` test, so a column that is not editable can still be ticked.
    if (rs_ && index.isValid() && ticks_.contains(index.column())) {
        if (role != Qt::CheckStateRole) return false;
        const int row = rowOf(index.row());
        const int col = columnOf(index.column());
        if (row < 0 || col < 0) return false;
        const bool on = value.toInt() == Qt::Checked;
        // A toggle function gets the physical row and has to store the tick itself; the model
        // writes nothing in that case. Without one, a logical column gets true or false and any
        // other column 1 or 0.
        if (const auto& toggle = ticks_[index.column()]) toggle(row, on);
        else if (rs_->column(col).type == ColumnType::Logical) rs_->setValue(row, col, on);
        else rs_->setValue(row, col, on ? 1 : 0);
        // The tick colours its whole row.
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }
    // Ordinary cells take a check state or an edited value; any other role is refused and leaves
    // the set unchanged.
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
        // The two colours are independent: an invalid one leaves that part of the header to the
        // view.
        const QColor& c = role == Qt::BackgroundRole ? it->first : it->second;
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role != Qt::DisplayRole) return {};
    if (o == Qt::Horizontal) return section < cols_.size() ? cols_[section].caption : QVariant();
    // Row headings count from 1; setupGrid() hides them.
    return section + 1;
}

void ResultSetModel::setTickColumn(int gridColumn, std::function<void(int row, bool on)> toggle)
{
    // The key alone makes the column a tick column, so an empty function is stored too. A second
    // call replaces the function.
    ticks_[gridColumn] = std::move(toggle);
    // Cells already on screen must be repainted as ticks; without rows there is no valid index to
    // report.
    if (rs_ && gridColumn < cols_.size() && rowCount() > 0)
        Q_EMIT dataChanged(index(0, gridColumn), index(rowCount() - 1, gridColumn));
}

// Null counts as not ticked, and so does a number whose whole part is not 1. A stored 2 therefore
// shows an empty box, and the next click asks for a tick, which writes 1 when the column has no
// toggle function.
bool ResultSetModel::ticked(int gridRow, int gridColumn) const
{
    const int row = rowOf(gridRow);
    const int col = columnOf(gridColumn);
    if (row < 0 || col < 0 || rs_->isNull(row, col)) return false;
    if (rs_->column(col).type == ColumnType::Logical) return rs_->logical(row, col);
    return rs_->number(row, col).wholePart() == 1;
}

Qt::ItemFlags ResultSetModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Without the editable flag the view opens no text editor over the box.
    if (index.isValid() && ticks_.contains(index.column())) return (f & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (!index.isValid() || !cols_[index.column()].editable) return f;
    const int col = columnOf(index.column());
    // A logical column is changed by its check box, so it gets that flag in place of the editable
    // one.
    if (col >= 0 && rs_ && rs_->column(col).type == ColumnType::Logical) return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

namespace {

// The width the header needs to show heading `section` whole, in the header's style and font.
int headingWidth(QHeaderView* header, int section)
{
    // The text comes from the header's model, so the view must have its model before this is
    // called.
    QStyleOptionHeader opt;
    opt.initFrom(header);
    opt.section = section;
    opt.text = header->model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    opt.fontMetrics = header->fontMetrics();
    opt.textAlignment = header->defaultAlignment();
    return header->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), header).width();
}

}  // namespace

// Call it once the model has its columns. Columns set later do not get their widths from here, and
// a column of width 0 keeps the view's own.
void setupGrid(QTableView* view, ResultSetModel* model)
{
    // This comes first because it creates the selection model connected below; giving the view
    // another model later would leave that connection behind.
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The row height is the font's height plus 6 pixels.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->verticalHeader()->hide();
    // A column is at least as wide as its heading, so that the heading reads whole.
    for (int i = 0; i < model->gridColumns().size(); ++i)
        if (model->gridColumns()[i].width > 0)
            view->setColumnWidth(i, std::max(model->gridColumns()[i].width, headingWidth(view->horizontalHeader(), i)));
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
                     [model](const QModelIndex& current, const QModelIndex&) {
                         // During a reset the current index can be invalid; the set then keeps its
                         // current row.
                         if (!model->resultSet() || !current.isValid()) return;
                         const int row = model->rowOf(current.row());
                         if (row >= 0) model->resultSet()->setCurrent(row);
                     });
}

namespace {

// Draws the tick in the middle of its cell and turns it over on a click or on Space.
class TickDelegate : public QStyledItemDelegate {
public:
    // The view owns the delegate. The filter is on the view because Space has to work from cells
    // of other columns too, where this delegate gets no editor events.
    TickDelegate(QTableView* view, ResultSetModel* model) : QStyledItemDelegate(view), view_(view), model_(model)
    {
        view->installEventFilter(this);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // The style draws the background and the selection without its own check box and text; the
        // box is then drawn separately, since the style would not centre it.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        cell.text.clear();
        const QWidget* w = option.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, w);
        QStyleOptionButton box;
        box.state = QStyle::State_Enabled | (model_->ticked(index.row(), index.column()) ? QStyle::State_On : QStyle::State_Off);
        const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
        // The top left corner lies half a box from the cell's centre: a 16-pixel box starts 8
        // pixels to the left of it and 8 above.
        box.rect = QRect(option.rect.center() - QPoint(r.width() / 2, r.height() / 2), r.size());
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) return true;  // its second click has turned it over
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* me = static_cast<QMouseEvent*>(event);
        // The release must be the left button's and inside the cell; the whole cell counts, not
        // just the box.
        if (me->button() != Qt::LeftButton || !option.rect.contains(me->position().toPoint())) return false;
        toggle(index.row(), index.column());
        return true;
    }

    // The delegates of all tick columns filter the same view, and their conditions exclude each
    // other. With ticks in columns 0 and 3, Space in column 3 is taken by that column's delegate,
    // and Space in column 5 by the delegate of column 0.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == view_ && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            // The tick of the current cell's column; from a cell of another column, the grid's
            // first tick column (a grid with several tick columns: one delegate each).
            const QModelIndex current = view_->currentIndex();
            if (current.isValid() && column_ >= 0 && current.column() == column_) {
                toggle(current.row(), column_);
                return true;
            }
            if (current.isValid() && column_ >= 0 && !model_->isTickColumn(current.column()) && column_ == firstTickColumn()) {
                toggle(current.row(), column_);
                return true;
            }
        }
        return false;  // the view is no editor of this delegate
    }

    void setColumn(int column) { column_ = column; }

private:
    // First means leftmost by grid column number, whatever the order in which the ticks were set
    // up.
    int firstTickColumn() const
    {
        for (int c = 0; c < model_->columnCount(); ++c)
            if (model_->isTickColumn(c)) return c;
        return -1;
    }
    // Click and Space both end here, so both pass through setData() with its toggle function and
    // its repaint of the row.
    void toggle(int gridRow, int gridColumn)
    {
        model_->setData(model_->index(gridRow, gridColumn), model_->ticked(gridRow, gridColumn) ? Qt::Unchecked : Qt::Checked,
                        Qt::CheckStateRole);
    }

    QTableView* view_;
    ResultSetModel* model_;
    // The grid column served; -1 matches no cell until setColumn() is called.
    int column_ = -1;
};

}  // namespace

void makeTickColumn(QTableView* view, ResultSetModel* model, int gridColumn, std::function<void(int row, bool on)> toggle)
{
    model->setTickColumn(gridColumn, std::move(toggle));
    // The model has taken the new toggle function by now, so the existing delegate can stay;
    // another would add a second key filter to the view.
    if (dynamic_cast<TickDelegate*>(view->itemDelegateForColumn(gridColumn))) return;  // made before
    auto* d = new TickDelegate(view, model);
    d->setColumn(gridColumn);
    view->setItemDelegateForColumn(gridColumn, d);
}

// The opposite direction to the connection made in setupGrid(). Selecting the row fires that
// connection, which just sets the same current row again.
void syncCurrent(QTableView* view, ResultSetModel* model)
{
    if (!model->resultSet()) return;
    const int g = model->gridRowOf(model->resultSet()->current());
    // The current row may be filtered out or removed; the grid then keeps its selection.
    if (g < 0) return;
    view->selectRow(g);
    view->scrollTo(model->index(g, 0));
}

}  // namespace platform::ui
