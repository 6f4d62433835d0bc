#pragma once
// The pattern shared by the definition screens: a list over a local result set whose
// display fields follow the current row (and are refreshed each time the list regains
// focus after a child form), "new" and "change" buttons that open the edit dialog with
// sql_yer set, and a deletion that asks and then negates the row's institution number; the
// edit dialogs save through the row writer with the list's result set as the mirror and
// stay open on an error.

#include "definitions/definitions.h"
#include "platform/ui/form.h"
#include "platform/ui/resultset_model.h"

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QTableView;

namespace definitions::forms {

class DefinitionList : public platform::ui::Form {
    Q_OBJECT
public:
    DefinitionList(QWidget* parent, const QString& cursorName);

    void activate() override;
    QTableView* grid() const { return grid_; }
    platform::ResultSet& rows() const;
    // The current row when it has a rec_no above 0.
    bool hasRecord() const;
    qint64 currentRecNo() const;
    QString currentText(const QString& column) const;

protected:
    // Builds the grid over the result set (after it was loaded).
    QTableView* makeGrid(const QList<platform::ui::GridColumn>& columns);
    QLabel* makeTitle(const QString& text);
    // Width of n average characters, for grid columns.
    int chars(int n) const;
    virtual void refreshFields() = 0;
    // After loading a list: a read that failed shows the reader's message (g().hata), so that
    // an unread table is not taken for an empty one.
    void reportLoad(int rc);

    // "new": sql_yer 0; "change": sql_yer = current rec_no (nothing without a record).
    void openNew(const QString& dialog);
    void openChange(const QString& dialog);
    // Asks, then negates darum_a of the current row in `table`; on failure the notice
    // "SQL bağlantı Sorunu" and the list stays as it was.
    void deleteCurrent(const QString& table, const QString& title, const QString& question);
    // Model and selection again from the result set, then the display fields.
    void reshow();

private:
    QString cursorName_;
    QTableView* grid_ = nullptr;
    platform::ui::ResultSetModel* model_ = nullptr;
};

// The edit dialogs' save: hands `fields` to the row writer (insert when sql_yer is 0, else
// update of that row) mirrored into `cursor`; on a failure shows g().hata in a box titled
// "Kaydetme hatası" and returns false.
// Puts a stored text into an edit field. A field takes no more than the screen asks for, but
// a stored text longer than that (written by an import or an older program) is shown whole,
// so that saving another field does not cut it.
void setStoredText(QLineEdit* field, const QString& text, int maxLength);

bool saveRow(QWidget* parent, const QString& table, const QString& cursor, const Fields& fields,
             bool firstRequired = true);

}  // namespace definitions::forms
