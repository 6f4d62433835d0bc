#pragma once
// Result sets shaped as the exam screens hold them: an exam row (cur_sinav), result rows
// (cur_sele1 with its local sira) and the level list (ogrenci2), and a reader of the small
// tab-separated files of the golden folders.

#include "platform/db/schema.h"
#include "platform/table/resultset.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace examtest {

inline QList<platform::ColumnDef> declared(const QString& table)
{
    QList<platform::ColumnDef> cols;
    if (const auto* t = platform::schema::find(table))
        for (const auto& c : t->columns) cols << platform::schema::localColumn(c);
    return cols;
}

inline void makeExamSet(platform::ResultSet& rs, bool twelve = false)
{
    rs.setColumns(declared(twelve ? QStringLiteral("sinavlar_122023") : QStringLiteral("sinavlar2023")));
}

inline void makeResultSet(platform::ResultSet& rs, bool twelve = false)
{
    auto cols = declared(twelve ? QStringLiteral("sele_1_122023") : QStringLiteral("sele_1_2023"));
    cols << platform::ColumnDef::numeric(QStringLiteral("sira"), 6, 0);
    rs.setColumns(cols);
}

inline void makeStudentSet(platform::ResultSet& rs)
{
    using platform::ColumnDef;
    rs.setColumns({ColumnDef::numeric(QStringLiteral("rec_no"), 10, 0), ColumnDef::text(QStringLiteral("no"), 10),
                   ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                   ColumnDef::text(QStringLiteral("okul"), 8), ColumnDef::text(QStringLiteral("bolum"), 5),
                   ColumnDef::text(QStringLiteral("ogkimno"), 12), ColumnDef::numeric(QStringLiteral("girmedi"), 1, 0)});
}

// The absentee list as the absentee walk makes it (sill): a tick, the student and the keys.
inline const QStringList kAbsenteeColumns{"secim", "adisoyadi", "no", "sinif", "okul", "rec_no", "ogr_id"};
inline void makeAbsenteeSet(platform::ResultSet& rs)
{
    using platform::ColumnDef;
    rs.setColumns({ColumnDef::numeric(QStringLiteral("secim"), 1), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                   ColumnDef::text(QStringLiteral("no"), 10), ColumnDef::text(QStringLiteral("sinif"), 15),
                   ColumnDef::text(QStringLiteral("okul"), 10), ColumnDef::numeric(QStringLiteral("rec_no"), 10),
                   ColumnDef::numeric(QStringLiteral("ogr_id"), 10)});
}

// Appends a row with the named values; an empty text leaves a numeric column null.
inline int addRow(platform::ResultSet& rs, const QStringList& names, const QStringList& values)
{
    const int r = rs.appendRow();
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        const int c = rs.columnIndex(names[i]);
        if (c < 0) continue;
        if (rs.column(c).isNumeric() && values[i].trimmed().isEmpty()) rs.setNull(r, c);
        else rs.setValue(r, c, values[i]);
    }
    return r;
}

// Tab-separated lines: the first names the columns. A line starting with "#" is a comment.
struct Tsv {
    QStringList header;
    std::vector<QStringList> rows;
};

inline QString readText(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

inline Tsv readTsv(const QString& file)
{
    Tsv t;
    for (const QString& line : readText(file).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (t.header.isEmpty()) t.header = line.split(u'\t');
        else t.rows.push_back(line.split(u'\t'));
    }
    return t;
}

}  // namespace examtest
