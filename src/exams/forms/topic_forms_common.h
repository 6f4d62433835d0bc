#pragma once
// Pieces the topic and analysis forms share: a grid model whose extra columns read as
// buttons, the workbook chooser, opening a written file for the user, and the entries of
// a school, department or class chooser.

#include "platform/ui/resultset_model.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace sinav::forms {

// A grid model over a result set whose columns with no result-set column show a caption
// (a button drawn plainly); `caption` may vary it by row.
class ButtonColumnsModel : public platform::ui::ResultSetModel {
    Q_OBJECT
public:
    using ResultSetModel::ResultSetModel;
    void setButton(int gridColumn, const QString& caption) { buttons_[gridColumn] = caption; }
    bool isButton(int gridColumn) const { return buttons_.contains(gridColumn); }
    // Row-dependent text of a column (physical row); an empty function leaves the cell alone.
    std::function<QString(int row, int gridColumn)> cellText;
    // Called instead of writing an edited cell (physical row, the typed value).
    std::function<void(int row, int gridColumn, const QVariant& value)> edited;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    QMap<int, QString> buttons_;
};

// The chooser of an .xls file to read (title as the dialog's); empty = cancelled.
QString pickWorkbook(QWidget* parent, const QString& title);
// Test hook: stands for the dialog (gets the title, gives the chosen file).
void setWorkbookPicker(std::function<QString(const QString& title)> picker);
// Opens a written file in the program the desktop has for it.
void openForUser(const QString& path);
// Test hook: stands for the desktop.
void setDocumentOpener(std::function<void(const QString& path)> opener);

// "Tümü" and the entries of the workbench's list `list` when it is open, else the distinct
// values of `column` of sinav1 in Turkish order.
QStringList chooserEntries(const QString& list, const QString& column);

}  // namespace sinav::forms
