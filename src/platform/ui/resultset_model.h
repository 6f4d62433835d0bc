#pragma once
// Grid model over a local result set: one grid row a row of the result set's view (rows not
// removed, passing the filter, in the current order), columns with captions and widths.

#include "platform/table/resultset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QMap>
#include <QList>
#include <QString>
#include <functional>

class QTableView;

namespace platform::ui {

struct GridColumn {
    QString column;   // result-set column
    QString caption;  // header text
    int width = 0;    // pixels; 0 = the view decides
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool editable = false;
};

class ResultSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultSetModel(QObject* parent = nullptr);

    // Shows `rs` (not owned) with these columns; every column of the set when empty.
    void setResultSet(ResultSet* rs, const QList<GridColumn>& columns = {});
    ResultSet* resultSet() const { return rs_; }
    const QList<GridColumn>& gridColumns() const { return cols_; }
    // Re-reads rows and columns after the result set changed.
    void refresh();
    // Row colour of a physical row (invalid colour: none).
    void setRowColour(std::function<QColor(const ResultSet&, int row)> colour) { colour_ = std::move(colour); }
    // Text colour of a physical row (invalid colour: the view's).
    void setRowTextColour(std::function<QColor(const ResultSet&, int row)> colour) { textColour_ = std::move(colour); }
    // Background of a grid column where the row colour gives none (invalid colour: none).
    void setColumnColour(std::function<QColor(int gridColumn)> colour) { columnColour_ = std::move(colour); }
    // Background and text colour of a grid column's header (invalid colours: the view's).
    void setHeaderColour(int gridColumn, const QColor& background, const QColor& text = {});

    // A tick-box column: a 0/1 number (or logical) shown as a check box that the user turns
    // over (it is then checkable whatever `editable` says, and never edited as text).
    // `toggle` does the turning over when the form keeps something beside the tick (a count);
    // without it the cell gets 1 or 0. Use makeTickColumn() to give a grid one.
    void setTickColumn(int gridColumn, std::function<void(int row, bool on)> toggle = {});
    bool isTickColumn(int gridColumn) const { return ticks_.contains(gridColumn); }
    // Whether the tick of a grid row is set.
    bool ticked(int gridRow, int gridColumn) const;

    // Physical row of a grid row, and back; -1 when none.
    int rowOf(int gridRow) const;
    int gridRowOf(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int columnOf(int gridColumn) const;

    ResultSet* rs_ = nullptr;
    QList<GridColumn> cols_;
    QList<int> colIndex_;
    std::function<QColor(const ResultSet&, int)> colour_;
    std::function<QColor(int)> columnColour_;
    std::function<QColor(const ResultSet&, int)> textColour_;
    QMap<int, std::pair<QColor, QColor>> headerColours_;
    QMap<int, std::function<void(int, bool)>> ticks_;
};

// Makes a grid column a tick box: a check box drawn in the middle of the cell, a click on the
// cell turns it over, and Space turns over the tick of the current row, whichever cell of the
// row is current. In a grid of several tick columns Space turns over the current cell's tick,
// and the first tick column's from a cell that has none.
void makeTickColumn(QTableView* view, ResultSetModel* model, int gridColumn,
                    std::function<void(int row, bool on)> toggle = {});

// Whole-row single selection, column widths, and the grid's current row made the result
// set's current row.
void setupGrid(QTableView* view, ResultSetModel* model);
// Selects the result set's current row in the grid.
void syncCurrent(QTableView* view, ResultSetModel* model);

}  // namespace platform::ui
