#pragma once
// Grids over local result sets: a table model over a ResultSet's view (rows that are not
// removed and pass the filter, in the current order) and a table view that keeps its
// selected row and the result set's current row the same.
//
// The model finds its result set either by cursor name in the registry (safe when the
// registry closes the set while a grid still shows it: the grid then shows nothing) or by
// a pointer whose lifetime the caller guarantees. Changes of the result set are picked up
// once the event loop runs (many cell writes make one reset); refresh() takes them at once.

#include "platform/table/resultset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QTableView>
#include <functional>

namespace platform::ui {

struct GridColumn {
    QString field;         // column of the result set
    QString caption;       // header text
    int width = 0;         // in average characters; 0 = the view decides
    Qt::Alignment alignment = {};  // default: numbers right, other values left
    // Optional text of a cell in place of the field's formatted value.
    std::function<QString(const ResultSet& rs, int row)> display;
};

class ResultSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultSetModel(QObject* parent = nullptr);
    ~ResultSetModel() override;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& gridColumns() const { return columns_; }
    // Shows the named result set of the registry.
    void setCursor(const QString& name);
    // Shows a result set the caller keeps alive as long as the model.
    void setResultSet(ResultSet* rs);
    // The result set shown; nullptr when there is none (or the registry closed it).
    ResultSet* resultSet() const;

    // Optional row colours (background of whole rows), e.g. from the renk globals.
    void setRowBackground(std::function<QColor(const ResultSet& rs, int row)> colour);

    // Re-reads structure and rows now.
    void refresh();

    // Physical row of a view position / model index; -1 when none.
    int physicalRow(int position) const;
    int physicalRow(const QModelIndex& index) const { return index.isValid() ? physicalRow(index.row()) : -1; }
    // View position of a physical row; -1 when it is not in the view.
    int positionOf(int physicalRow) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // After every reset (the view restores its selection from the current row).
    void refreshed();

private:
    void attach();
    void detach();
    void scheduleRefresh();
    QString cellText(const ResultSet& rs, int row, int gridColumn) const;

    QList<GridColumn> columns_;
    QString cursorName_;
    ResultSet* direct_ = nullptr;
    ResultSet* attached_ = nullptr;
    int rows_ = 0;
    bool pending_ = false;
    std::function<QColor(const ResultSet&, int)> background_;
};

// A read-only grid: whole rows selected, one at a time. Clicking or moving to a row makes it
// the result set's current row and emits currentRowChanged; a reset of the model selects
// the result set's current row again without emitting.
class ResultSetGrid : public QTableView {
    Q_OBJECT
public:
    explicit ResultSetGrid(QWidget* parent = nullptr);

    ResultSetModel* gridModel() const { return model_; }
    void setColumns(const QList<GridColumn>& columns);
    void setCursor(const QString& name) { model_->setCursor(name); }
    void setResultSet(ResultSet* rs) { model_->setResultSet(rs); }
    // Re-reads the rows and selects the current row.
    void refresh();
    // Selects the result set's current row (nothing when it has none or it is not shown).
    void syncFromResultSet();

Q_SIGNALS:
    // Physical row now current (-1 when none), after the user or a key moved there.
    void currentRowChanged(int row);

private:
    void applyWidths();
    void onCurrentChanged(const QModelIndex& current);

    ResultSetModel* model_;
    bool syncing_ = false;
};

}  // namespace platform::ui
