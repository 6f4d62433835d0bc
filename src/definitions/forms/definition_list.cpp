/*
 * Supplies what the definition lists share: access to the current row of a named result set, the
 * grid over it, and the new, change and delete actions. Moving to another row in the grid calls
 * the derived refreshFields(), and reshow() brings model, selection and fields back in line after
 * the data has changed. Lists and edit dialogs communicate through globals: openNew() and
 * openChange() set g().sql_yer before the dialog is built, and saveRow() passes the fields in
 * g().alanlar and reads the outcome from g().hata.
 */
#include "definitions/forms/definition_list.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/ui/messages.h"

#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <algorithm>

using core::g;

namespace definitions::forms {

DefinitionList::DefinitionList(QWidget* parent, const QString& cursorName) : Form(parent), cursorName_(cursorName)
{
}

platform::ResultSet& DefinitionList::rows() const { return platform::cursor(cursorName_); }

bool DefinitionList::hasRecord() const { return currentRecNo() > 0; }

// Returns 0 when there is no current row, no rec_no column or a null key, which is why hasRecord()
// needs only one comparison.
qint64 DefinitionList::currentRecNo() const
{
    const platform::ResultSet& rs = rows();
    if (!rs.hasCurrent()) return 0;
    const int c = rs.columnIndex(u"rec_no");
    if (c < 0 || rs.isNull(rs.current(), c)) return 0;
    return rs.number(rs.current(), c).wholePart();
}

QString DefinitionList::currentText(const QString& column) const
{
    const platform::ResultSet& rs = rows();
    const int c = rs.columnIndex(column);
    if (!rs.hasCurrent() || c < 0 || rs.isNull(rs.current(), c)) return {};
    return rs.text(rs.current(), c);
}

// The 12 extra pixels are room around the text: at an average width of 7, 30 characters give 7 *
// 30 + 12 = 222.
int DefinitionList::chars(int n) const { return fontMetrics().averageCharWidth() * n + 12; }

QLabel* DefinitionList::makeTitle(const QString& text)
{
    setWindowTitle(text);
    auto* l = new QLabel(text, this);
    l->setObjectName(QStringLiteral("baslik"));
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QTableView* DefinitionList::makeGrid(const QList<platform::ui::GridColumn>& columns)
{
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    model_ = new platform::ui::ResultSetModel(grid_);
    model_->setResultSet(&rows(), columns);
    platform::ui::setupGrid(grid_, model_);
    grid_->horizontalHeader()->setStretchLastSection(true);
    // Setting a model gives a table view a new selection model, so this connection must follow
    // setupGrid(); one made earlier would listen to the wrong object.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { refreshFields(); });
    return grid_;
}

void DefinitionList::reshow()
{
    if (model_) {
        model_->refresh();
        grid_->clearSelection();
        platform::ui::syncCurrent(grid_, model_);
    }
    // Called even when the selection did not move: currentRowChanged stays silent if the same row
    // is current again, although its values may have been edited.
    refreshFields();
}

void DefinitionList::activate() { reshow(); }

void DefinitionList::reportLoad(int rc)
{
    if (rc < 1) platform::ui::notice(this, g().hata);
}

void DefinitionList::openNew(const QString& dialog)
{
    // Must be set before openForm(), since the edit dialogs read it in their constructors to
    // choose between a blank and a filled form.
    g().sql_yer = 0;
    openForm(dialog);
}

void DefinitionList::openChange(const QString& dialog)
{
    if (!hasRecord()) return;
    g().sql_yer = currentRecNo();
    openForm(dialog);
}

void DefinitionList::deleteCurrent(const QString& table, const QString& title, const QString& question)
{
    if (!hasRecord()) return;
    if (platform::ui::ask(this, title, question, platform::ui::Buttons::YesNo) != platform::ui::Answer::Yes) return;
    platform::ResultSet& rs = rows();
    const int c = rs.columnIndex(u"darum_a");
    const QVariant darumA = c >= 0 ? rs.value(rs.current(), c) : QVariant();
    // The table is changed first and the local row removed only afterwards, so a failed write
    // leaves the list matching the database. darum_a is read before that, while the row is still
    // current; a missing column passes an invalid variant.
    if (!softDelete(table, currentRecNo(), darumA)) {
        platform::ui::notice(this, QStringLiteral("SQL bağlantı Sorunu"));
        return;
    }
    removeCurrentRow(rs);
    reshow();
}

void setStoredText(QLineEdit* field, const QString& text, int maxLength)
{
    platform::ui::limitTyping(field, maxLength);
    field->setText(text);
}

bool saveRow(QWidget* parent, const QString& table, const QString& cursor, const Fields& fields, bool firstRequired)
{
    // The row writer takes no field argument and finds the values in this global, so it has to be
    // filled before the call.
    g().alanlar = fields;
    opf::sql_yaz(table, cursor, firstRequired);
    // Success is the text "0", not an empty string; whatever else is in hata is shown as the error
    // message.
    if (g().hata == u"0") return true;
    platform::ui::warn(parent, QStringLiteral("Kaydetme hatası"), g().hata);
    return false;
}

}  // namespace definitions::forms
