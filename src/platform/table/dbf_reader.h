#pragma once
// Reader of the previous program version's local tables: dBase/FoxPro table files (.dbf)
// with their memo companion (.fpt or .dbt). Only reads; nothing in them is trusted: every
// count, length and block number is checked against the bytes there are, and a file that
// does not hold together is refused with a message.
//
// Field kinds: C (text), N and F (numbers), I (4-byte integer), Y (currency), B (double),
// D (dates), T (date-times), L (logical), M (memo); the null-flags system field and kinds
// not read (pictures, binary blocks) are stepped over by their width; a fixed-width kind of
// another width refuses the table naming the field. Texts follow the code-page mark of the header (byte 29): none or 0xCA code page
// 1254, 0x6B the Turkish DOS page 857; another mark refuses the table with its value.
// Trailing blanks are removed. Rows marked deleted are kept as removed rows of the
// result set (ResultSet::isRemoved). Column names come out in lower case, so a field written
// "OGNO" or "ogno" is found either way.

#include "platform/table/resultset.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Reads a table file from memory; `memo` is the companion's content (empty when none) and
// `memoIsFpt` says which of the two block layouts it has (FoxPro .fpt or dBase .dbt).
std::optional<ResultSet> parseDbf(const QByteArray& table, const QByteArray& memo, bool memoIsFpt,
                                  QString* error = nullptr);
// Reads `path` (".dbf" added when missing, letter case of the name not minded) and its memo
// companion beside it.
std::optional<ResultSet> readDbf(const QString& path, QString* error = nullptr);
// The file of an old table named `name` inside `folder`, or an empty text when there is none.
QString findDbf(const QString& folder, const QString& name);

}  // namespace platform
