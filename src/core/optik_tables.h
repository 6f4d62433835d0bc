#pragma once
// Optical answer-sheet layout tables: one local table a sheet design in the working
// folder's "optikform", holding where each field's bubbles lie on the sheet.

#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace opf {

// The kind of dosyaac that names an optical layout table.
inline constexpr int kOptikTablo = 6;

// The columns of an optical layout table, in file order.
QList<platform::ColumnDef> optikColumns();
// The nine rows of a new layout table, each in the column order of optikColumns().
QList<QList<QVariant>> optikDefaultRows();
// The file of a layout: optikform/<lower-cased name>.for under the working folder.
QString optikTablePath(const QString& name);

// Opens the layout table `name` of kind 6 under its lower-cased name as a named result
// set and returns it. When the file is missing it is created first with the nine default
// rows; an existing file is never changed, and a table that is already open is only
// returned. Other kinds name no table: nullptr, and g().hata says why. On a file that
// cannot be created or read, nullptr and the message in g().hata; otherwise g().hata "0".
platform::ResultSet* dosyaac(const QString& name, int kind, const QVariant& unused = QVariant());

// Writes the open layout table `name` back to its file (the designer's changes).
// False with the message in g().hata when it is not open or cannot be written.
bool optikTabloKaydet(const QString& name);

}  // namespace opf
