#pragma once
// Local table files: one text file a table (UTF-8 JSON: column definitions, then rows with
// their removal marks). The settings store, optical layout tables and report layouts are
// all such files. Written through a save-then-rename, so a crash never leaves half a file, and
// a write the disk took only in part (a full disk) fails the save and keeps the old file.
//
// A name may be given the way the forms give it, "webyazici1\krn_io_1c_": backslashes,
// other letter case and a missing extension all find the file.

#include "platform/table/resultset.h"

#include <QString>
#include <optional>

namespace platform {

inline constexpr const char* kTableExtension = ".ktb";

// The one-letter code of a column type in a table file, and back.
const char* tableTypeCode(ColumnType t);
std::optional<ColumnType> tableTypeFromCode(QStringView code);

// The file path of a table name under `base`. Each path component is matched without
// regard to letter case against what exists; the extension is added when missing.
// Components that do not exist keep the spelling given (separators normalised).
QString resolveTablePath(const QString& base, const QString& name);
// The same matching for any file or folder name, without adding an extension.
QString resolvePath(const QString& base, const QString& name);
bool tableFileExists(const QString& base, const QString& name);

bool saveTableFile(const ResultSet& rs, const QString& path, QString* error = nullptr);
std::optional<ResultSet> loadTableFile(const QString& path, QString* error = nullptr);

// A name taken from data (a student number, a photo name) is safe to use as one file name:
// no separators, no "..", not empty.
bool isSafeFileName(const QString& name);

}  // namespace platform
