#pragma once
// The schema as code: every server table is declared once, with its columns in creation
// order; the DDL of each dialect is generated from that one declaration.
//
// Subsystems declare their tables in a source file of their own with
//   static const bool declared = platform::schema::declare({...});

#include "platform/table/resultset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::schema {

enum class SqlType {
    Identity,   // int identity primary key (rec_no)
    Int,        // int
    Varchar,    // varchar(size)
    Numeric,    // numeric(size, scale)
    DateTime,   // datetime
    Text,       // unbounded text (text / varchar(max))
    Image,      // binary (image / varbinary(max))
    Bit,        // bit
};

struct Column {
    QString name;
    SqlType type = SqlType::Varchar;
    int size = 0;
    int scale = 0;
};

// Shorthands for declarations.
inline Column identity(const QString& n) { return {n, SqlType::Identity, 0, 0}; }
inline Column integer(const QString& n) { return {n, SqlType::Int, 0, 0}; }
inline Column varchar(const QString& n, int size) { return {n, SqlType::Varchar, size, 0}; }
inline Column numeric(const QString& n, int p, int s = 0) { return {n, SqlType::Numeric, p, s}; }
inline Column datetime(const QString& n) { return {n, SqlType::DateTime, 0, 0}; }
inline Column text(const QString& n) { return {n, SqlType::Text, 0, 0}; }
inline Column image(const QString& n) { return {n, SqlType::Image, 0, 0}; }
inline Column bit(const QString& n) { return {n, SqlType::Bit, 0, 0}; }

struct Table {
    QString name;           // full name, or the prefix of a per-season table
    bool perSeason = false; // real name = name + four-digit season
    QList<Column> columns;  // creation order
    QString owner;          // subsystem folder that owns it
    QStringList indexed = {};  // columns the program searches by, each indexed at creation

    const Column* column(QStringView n) const;
    QString nameFor(int season) const { return perSeason ? name + QString::number(season) : name; }
};

// Registers a table; a second declaration of the same name replaces the first.
bool declare(const Table& table);
// Finds the declaration of a real table name ("wwdev2023" finds the per-season "wwdev").
const Table* find(QStringView realName);
QList<Table> all();

// Local column definition for a server column (for result sets read from the table).
ColumnDef localColumn(const Column& c);
// Column of this name in the declared tables, when they all declare it with the same local
// type and scale (the first such declaration); for queries whose result columns do not come
// from one table. Null for a name the tables disagree on.
const Column* anyColumn(QStringView name);

}  // namespace platform::schema
