/*
 * Supplies the grid model with button columns, the workbook dialog, the opening of files and the
 * chooser entries that several forms use. The model lets a form override cell texts and edits
 * through its callbacks; the dialog and the opener each consult a replaceable function before
 * turning to the desktop.
 */
#include "exams/forms/topic_forms_common.h"

#include "platform/table/resultset.h"
#include "platform/ui/save_dialog.h"

#include <QCollator>
#include <QColor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLocale>
#include <QUrl>
#include <algorithm>
#include <set>

namespace sinav::forms {

namespace {
// Empty until a hook is set. Returned by reference so that the setter can assign to it.
std::function<QString(const QString&)>& picker()
{
    static std::function<QString(const QString&)> p;
    return p;
}
std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> o;
    return o;
}
}  // namespace

// The row-dependent text wins over the fixed button caption, and that over the result set. Only a
// null text falls through; an empty one is shown.
QVariant ButtonColumnsModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && cellText && role == Qt::DisplayRole) {
        const QString t = cellText(rowOf(index.row()), index.column());
        if (!t.isNull()) return t;
    }
    if (index.isValid() && buttons_.contains(index.column())) {
        if (role == Qt::DisplayRole) return buttons_.value(index.column());
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        if (role == Qt::BackgroundRole) return QColor(225, 225, 225);
    }
    return ResultSetModel::data(index, role);
}

// With a handler set, the value is not stored here; the handler decides what to write. The whole
// row is announced as changed because one edit can alter other cells, such as a topic's name.
bool ButtonColumnsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (edited && role == Qt::EditRole && index.isValid() && (flags(index) & Qt::ItemIsEditable)) {
        edited(rowOf(index.row()), index.column(), value);
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        return true;
    }
    return ResultSetModel::setData(index, value, role);
}

QString pickWorkbook(QWidget* parent, const QString& title)
{
    // A set hook skips both the dialog and the remembering of the folder.
    if (picker()) return picker()(title);
    const QString path = QFileDialog::getOpenFileName(parent, title, platform::ui::fileDialogFolder(),
                                                      QStringLiteral("Excel 5.0/95 (*.xls)"));
    if (!path.isEmpty()) platform::ui::rememberFileFolder(path);
    return path;
}

void setWorkbookPicker(std::function<QString(const QString&)> p) { picker() = std::move(p); }

void openForUser(const QString& path)
{
    if (opener()) opener()(path);
    else QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setDocumentOpener(std::function<void(const QString&)> o) { opener() = std::move(o); }

QStringList chooserEntries(const QString& list, const QString& column)
{
    QStringList out{QStringLiteral("Tümü")};
    auto& reg = platform::CursorRegistry::instance();
    if (reg.exists(list)) {
        const platform::ResultSet& l = reg.cursor(list);
        // An open list without rows is treated like a closed one, so the values then come from
        // sinav1.
        if (l.columnCount() > 0 && l.count() > 0) {
            out.clear();
            for (int p = 0; p < l.count(); ++p) out << l.text(l.rowAt(p), 0).trimmed();
            if (out.first() != u"Tümü") out.prepend(QStringLiteral("Tümü"));
            return out;
        }
    }
    const platform::ResultSet& s = platform::cursor(QStringLiteral("sinav1"));
    const int c = s.columnIndex(column);
    std::set<QString> seen;
    QStringList values;
    // An unknown column skips the loop and leaves "Tümü" alone. Values "B", "A", "B" and a null
    // give "Tümü", "A", "B".
    for (int p = 0; c >= 0 && p < s.count(); ++p) {
        const int r = s.rowAt(p);
        const QString v = s.isNull(r, c) ? QString() : s.text(r, c).trimmed();
        if (!v.isEmpty() && seen.insert(v).second) values << v;
    }
    // Plain string comparison would put "Ç" after "Z"; Turkish collation puts it after "C".
    QCollator coll{QLocale(QStringLiteral("tr_TR"))};
    std::sort(values.begin(), values.end(), [&coll](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
    return out + values;
}

}  // namespace sinav::forms
