/*
 * Keeps the declared tables in one process-wide list and finds declarations by table or column
 * name, ignoring case. Lookups return pointers into that list, so a later declare() can leave them
 * dangling or change what they point to. The index behind anyColumn() holds such pointers too, so
 * declare() drops it and the next lookup rebuilds it.
 */
#include "platform/db/schema.h"

#include <map>

namespace platform::schema {

namespace {
struct Registry {
    QList<Table> tables;
    // Column by lower-case name over all tables; null where the declarations disagree.
    std::map<QString, const Column*> anyColumn;
    bool anyColumnBuilt = false;
};
Registry& reg()
{
    // Built on the first call, so tables can be declared even during static initialization of
    // other source files.
    static Registry r;
    return r;
}
bool isSeasonSuffix(QStringView s)
{
    if (s.size() != 4) return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}
}  // namespace

const Column* Table::column(QStringView n) const
{
    for (const Column& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

bool declare(const Table& table)
{
    reg().anyColumn.clear();
    reg().anyColumnBuilt = false;
    for (Table& t : reg().tables) {
        // The season flag is part of the key: a seasonal and a plain table may share a name, and
        // declaring one leaves the other alone.
        if (t.name.compare(table.name, Qt::CaseInsensitive) == 0 && t.perSeason == table.perSeason) {
            t = table;
            return true;
        }
    }
    reg().tables.push_back(table);
    return true;
}

const Table* find(QStringView realName)
{
    // A plain table wins over a seasonal one wherever it stands in the list, so a seasonal match
    // is only remembered while the loop goes on. With a seasonal "abc" and a plain "abc2024", the
    // name "abc2024" finds the plain one, "abc2023" the seasonal one, and "abc" neither.
    const Table* best = nullptr;
    for (const Table& t : reg().tables) {
        if (!t.perSeason) {
            if (t.name.compare(realName, Qt::CaseInsensitive) == 0) return &t;
            continue;
        }
        if (realName.size() == t.name.size() + 4 &&
            realName.left(t.name.size()).compare(t.name, Qt::CaseInsensitive) == 0 &&
            isSeasonSuffix(realName.right(4)))
            best = &t;
    }
    return best;
}

QList<Table> all() { return reg().tables; }

ColumnDef localColumn(const Column& c)
{
    switch (c.type) {
    case SqlType::Identity: case SqlType::Int: return ColumnDef::integer(c.name);
    case SqlType::Varchar: return ColumnDef::text(c.name, c.size);
    case SqlType::Numeric:
        return c.scale == 0 && c.size <= 18 ? ColumnDef{c.name, ColumnType::Numeric, 0, c.size, 0}
                                            : ColumnDef::numeric(c.name, c.size, c.scale);
    case SqlType::DateTime: return ColumnDef::dateTime(c.name);
    case SqlType::Text: return ColumnDef::memo(c.name);
    case SqlType::Image: return ColumnDef::blob(c.name);
    case SqlType::Bit: return ColumnDef::logical(c.name);
    }
    return ColumnDef::text(c.name, 0);
}

const Column* anyColumn(QStringView name)
{
    Registry& r = reg();
    if (!r.anyColumnBuilt) {
        // A name that tables declare with different local types (a date here, a number
        // there) says nothing about a result column: the driver's type is taken then.
        for (const Table& t : r.tables) {
            for (const Column& c : t.columns) {
                auto [it, fresh] = r.anyColumn.emplace(c.name.toLower(), &c);
                // Once a name is marked null it stays so, even if later tables agree with the
                // first.
                if (fresh || !it->second) continue;
                const ColumnDef a = localColumn(*it->second), b = localColumn(c);
                // Widths are not compared; when type and scale agree, the first declaration is
                // kept.
                if (a.type != b.type || a.scale != b.scale) it->second = nullptr;
            }
        }
        r.anyColumnBuilt = true;
    }
    auto it = r.anyColumn.find(name.toString().toLower());
    // Null covers both an undeclared name and one with conflicting declarations.
    return it == r.anyColumn.end() ? nullptr : it->second;
}

}  // namespace platform::schema
