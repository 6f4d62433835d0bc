/*
 * Maintains the program's database tables: it creates missing ones, widens columns stored too
 * narrow, counts rows, saves tables to files, and drops or shows single tables. buildKontrol()
 * fills a shared cursor with one row per table, and checkTables() and backupTables() walk that
 * cursor, writing a count and a remark into each row they visit. Both call the progress callback
 * after a row is done and stop when it returns false. Widening runs inside checkTables() for
 * tables that exist and have a schema entry, in a transaction of its own per table. Dropping and
 * browsing accept only names the schema knows.
 */
#include "service/file_control.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/provision.h"
#include "platform/db/schema.h"
#include "platform/table/table_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using core::g;
using platform::ColumnDef;
using platform::ColumnType;
using platform::Connection;
using platform::ResultSet;

namespace service {

namespace {

// A folder needs the execute bit to be entered, which a file does not.
constexpr QFileDevice::Permissions kOwnerFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The column must be one of those the cursor was built with; the callers here pass names that
// buildKontrol() defines.
void setRow(ResultSet& rs, int row, const char* column, const QVariant& v)
{
    rs.setValue(row, rs.columnIndex(QString::fromLatin1(column)), v);
}

// An existing folder is accepted and gets the owner-only permissions as well. mkpath() also
// creates missing parents, but the permissions are set on the last folder alone, so a parent that
// needs them takes its own call.
bool makeOwnFolder(const QString& path, QString* error)
{
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        if (error) *error = path + QStringLiteral(" klasörü oluşturulamadı");
        return false;
    }
    QFile::setPermissions(path, kOwnerFolder);
    return true;
}

// Binary columns become base64 texts, so that the file stays text.
ResultSet withBinaryAsText(const ResultSet& in)
{
    bool any = false;
    QList<ColumnDef> defs = in.columns();
    for (ColumnDef& d : defs)
        if (d.type == ColumnType::Blob) {
            // The replacement keeps the name and position, so column c means the same in the input
            // and the output.
            d = ColumnDef::memo(d.name);
            any = true;
        }
    if (!any) return in;
    ResultSet out(defs);
    out.reserve(in.rowCount());
    for (int r = 0; r < in.rowCount(); ++r) {
        const int row = out.appendRow();
        for (int c = 0; c < in.columnCount(); ++c) {
            // NULL is carried over as NULL, so it stays distinct from an empty binary value, which
            // becomes an empty text.
            if (in.isNull(r, c)) out.setNull(row, c);
            else if (in.column(c).type == ColumnType::Blob)
                out.setValue(row, c, QString::fromLatin1(in.value(r, c).toByteArray().toBase64()));
            else out.setValue(row, c, in.value(r, c));
        }
    }
    return out;
}

bool readWhole(Connection& c, const QString& table, ResultSet& out)
{
    return c.query(QStringLiteral("SELECT * FROM ") + c.dialect().quote(table), {}, out, platform::schema::find(table)) >= 1;
}


// The stored columns of a table, names with their stored types; false when they cannot be read.
bool storedColumns(Connection& c, const QString& table, QList<QPair<QString, QString>>& out)
{
    ResultSet rs;
    // The query must give at least two columns, the name and the stored type, because both are
    // read below.
    if (c.query(c.dialect().storedColumnsQuery(), {{QStringLiteral("t"), table}}, rs) < 1 || rs.columnCount() < 2)
        return false;
    for (int r = 0; r < rs.rowCount(); ++r) out.append({rs.text(r, 0).trimmed(), rs.text(r, 1).trimmed()});
    return true;
}

// The embedded database's rebuild, inside the caller's transaction; false with `why` on the
// first step that fails.
bool rebuildSqliteTable(Connection& c, const platform::schema::Table& t, const QString& realName,
                        const QList<QPair<QString, QString>>& stored, const QStringList& narrow, QString* why)
{
    const platform::Dialect& d = c.dialect();
    const QString table = d.quote(realName);
    const QString temporary = realName + QStringLiteral("__genis");
    // Takes the connection's last error when called, so it has to follow the failing statement
    // before any other runs.
    auto fail = [&](const QString& step) {
        *why = step + QStringLiteral(": ") + c.lastError();
        return false;
    };
    // Parallel lists: entry i of values is the expression copied into entry i of columns.
    QStringList columns, values;
    for (const auto& [column, type] : stored) {
        const platform::schema::Column* declared = t.column(column);
        // A stored column the schema does not declare would have no place in the new table, so the
        // rebuild stops rather than lose its data.
        if (!declared) {
            *why = column + QStringLiteral(" sütunu tablonun tanımında yok");
            return false;
        }
        const QString q = d.quote(declared->name);
        columns << q;
        // A whole-number column of the embedded database may hold a real without decimals
        // that the int check would refuse; the server keeps such a value as a whole number.
        values << (narrow.contains(declared->name, Qt::CaseInsensitive)
                       ? QStringLiteral("CASE WHEN typeof(%1) = 'real' THEN CAST(round(%1) AS INTEGER) ELSE %1 END").arg(q)
                       : q);
    }
    const auto before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    if (!before) return fail(QStringLiteral("satırlar sayılamadı"));
    // The next rec_no is kept too: a row deleted at the end must not give its number again.
    const auto sequence = c.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = :t"), {{QStringLiteral("t"), realName}});
    // Read before the old table is dropped, because SQLite removes a table's indexes and triggers
    // with it. Rows without sql are the indexes SQLite makes itself for constraints, and these
    // cannot be created by statement.
    ResultSet extras;
    if (c.query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                               "lower(tbl_name) = lower(:t) AND sql IS NOT NULL"),
                {{QStringLiteral("t"), realName}}, extras) < 1)
        return fail(QStringLiteral("tablonun indeksleri okunamadı"));
    if (c.exec(d.createTable(t, temporary)) < 1) return fail(QStringLiteral("yeni tablo oluşturulamadı"));
    if (c.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                   .arg(d.quote(temporary), columns.join(u','), values.join(u','), table)) < 1)
        return fail(QStringLiteral("satırlar aktarılamadı"));
    // The old table is dropped only after the copy is known to hold as many rows.
    const auto after = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + d.quote(temporary));
    if (!after || after->toLongLong() != before->toLongLong()) {
        *why = QStringLiteral("satırların hepsi aktarılamadı");
        return false;
    }
    if (c.exec(QStringLiteral("DROP TABLE ") + table) < 1) return fail(QStringLiteral("eski tablo kaldırılamadı"));
    if (c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(d.quote(temporary), table)) < 1)
        return fail(QStringLiteral("yeni tablo adlandırılamadı"));
    // Runs after the rename, since these statements are made for the final table name.
    for (const QString& statement : d.completeTable(t, realName))
        if (c.exec(statement) < 1) return fail(QStringLiteral("tablonun tetikleyicileri oluşturulamadı"));
    const QString scaleTriggers = realName + QStringLiteral("__scale_");
    for (int r = 0; r < extras.rowCount(); ++r) {
        if (extras.text(r, 0).startsWith(scaleTriggers, Qt::CaseInsensitive)) continue;  // made again above
        if (c.exec(extras.text(r, 1)) < 1) return fail(extras.text(r, 0) + QStringLiteral(" yeniden oluşturulamadı"));
    }
    // Dropping the old table also removed its sequence entry. If seq was 120 and the highest row
    // left is 118, the copy leaves 118 and the update raises it to 120, so the next row gets 121.
    // The insert covers a table without rows, where the copy may have made no entry to update.
    if (sequence && !sequence->isNull()) {
        const platform::Params p{{QStringLiteral("s"), sequence->toLongLong()}, {QStringLiteral("t"), realName}};
        if (c.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = :s WHERE name = :t AND seq < :s"), p) < 1 ||
            c.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT :t, :s WHERE NOT EXISTS "
                                  "(SELECT 1 FROM sqlite_sequence WHERE name = :t)"),
                   p) < 1)
            return fail(QStringLiteral("kayıt numarası sırası korunamadı"));
    }
    return true;
}

}  // namespace

// The position in this list becomes the table's islemno, so a name put in the middle renumbers
// those after it. checkTables() and backupTables() reach a table only through the rows built from
// here.
QStringList controlTableNames()
{
    const auto& G = g();
    return {G.sql_ogrenci,          G.sql_sinif,           G.sql_muh,     G.sql_ogretmen,
            G.sql_gorusme,          G.sql_gg,              G.sql_devam,   G.sql_txt,
            G.sql_ders,             G.sql_dersprog,        G.sql_mesaj34, G.sql_mplan,
            G.sql_fatura,           G.sql_devam7,          G.sql_sinav.toString(),
            G.sql_sele1.toString(), G.sql_sele2.toString(), G.sql_konu,   G.sql_pdf,
            G.sql_birebir.toString(), G.sql_sinav_12.toString(), G.sql_sele1_12.toString(),
            G.sql_sele2_12.toString(), G.sql_excel,       G.sql_odev,    G.sql_konusoru,
            G.sql_kart,             G.sqlmusteri,          G.sqlhareket,  G.sql_grup};
}

// Starts the list afresh with numbers from 1 and the table names; kayitadet and aciklama stay
// unset until a check or a backup writes them. The returned reference is the shared cursor itself,
// not a copy.
ResultSet& buildKontrol()
{
    ResultSet& rs = platform::cursor(QString::fromLatin1(kKontrol));
    rs.setColumns({ColumnDef::numeric(QStringLiteral("islemno"), 2), ColumnDef::text(QStringLiteral("dosyaadi"), 15),
                   ColumnDef::text(QStringLiteral("kayitadet"), 16), ColumnDef::text(QStringLiteral("aciklama"), 40)});
    const QStringList names = controlTableNames();
    for (int i = 0; i < names.size(); ++i) {
        const int row = rs.appendRow();
        setRow(rs, row, "islemno", i + 1);
        setRow(rs, row, "dosyaadi", names[i]);
    }
    rs.goFirst();
    return rs;
}

// Returns the last non-empty text that ensureTable() gave, so when several tables are created the
// earlier texts are replaced. A failed widening does not end the run: its reason goes to failures
// and the row is still counted.
QString checkTables(Connection& c, ResultSet& kontrol, const RowProgress& progress, QStringList* failures)
{
    QString statement;
    const int name = kontrol.columnIndex(u"dosyaadi");
    for (int p = 0; p < kontrol.count(); ++p) {
        const int row = kontrol.rowAt(p);
        const QString table = kontrol.text(row, name).trimmed();
        if (c.tableExists(table)) {
            const platform::schema::Table* t = platform::schema::find(table);
            QString why;
            // A table without a schema entry has no declared types to compare with and counts as
            // unchanged.
            const Widening w = t ? widenReferenceColumns(c, *t, table, &why) : Widening::Unchanged;
            if (w == Widening::Failed && failures) *failures << why;
            const auto n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + c.dialect().quote(table));
            setRow(kontrol, row, "aciklama",
                   w == Widening::Widened  ? QStringLiteral("Dosya Bulundu, genişletildi")
                   : w == Widening::Failed ? table + QStringLiteral(" genişletilemedi")
                                           : QStringLiteral("Dosya Bulundu"));
            // The count is padded to eight places so that the numbers line up: 125 becomes five
            // blanks and 125. When the count cannot be read the field is left empty.
            setRow(kontrol, row, "kayitadet", n ? QString::number(n->toLongLong()).rightJustified(8) : QString());
        } else {
            setRow(kontrol, row, "kayitadet", QStringLiteral("Dosya Bulunamadı"));
            const platform::schema::Table* t = platform::schema::find(table);
            QString text;
            // Creation also needs the schema entry, so a missing table without one is reported as
            // a creation error.
            const auto r = t ? core::ensureTable(c, *t, table, &text) : core::TableCheck::Failed;
            if (!text.isEmpty()) statement = text;
            setRow(kontrol, row, "aciklama",
                   r == core::TableCheck::Failed ? QStringLiteral("Oluşturma hata !!") : table + QStringLiteral(" Oluşturuldu"));
        }
        // The row is already filled in when the callback sees it. Stopping here leaves the later
        // rows as they were and still puts the cursor back on the first row.
        if (progress && !progress(row)) break;
    }
    kontrol.goFirst();
    return statement;
}

// The folder lies beside the work folder, named by the institution and the second of the start
// time: work folder /app/work, institution 3 and a start at 10:15:07 give /app/3/07. The seconds
// run from 00 to 59, so an institution has at most sixty such folders.
QString backupFolder(const QString& workdir, const QVariant& institution, const QTime& start)
{
    QDir parent(workdir);
    parent.cdUp();
    const QString kurum = institution.toString().trimmed();
    return parent.filePath(kurum) + QLatin1Char('/') + QStringLiteral("%1").arg(start.second(), 2, 10, QLatin1Char('0'));
}

// False means that a folder could not be made. A table that cannot be read or saved gets its
// reason in aciklama, and the run goes on with the next one.
bool backupTables(Connection& c, ResultSet& kontrol, const QString& folder, QString* error, const RowProgress& progress)
{
    QDir seconds(folder);
    // The parent of the seconds folder, /app/3 for /app/3/07. It is made first and by its own call
    // so that it gets the owner-only permissions too.
    QString institutionFolder = QFileInfo(seconds.absolutePath()).absolutePath();
    if (!makeOwnFolder(institutionFolder, error) || !makeOwnFolder(folder, error)) return false;
    const int name = kontrol.columnIndex(u"dosyaadi");
    for (int p = 0; p < kontrol.count(); ++p) {
        const int row = kontrol.rowAt(p);
        const QString table = kontrol.text(row, name).trimmed();
        ResultSet rs;
        if (!readWhole(c, table, rs)) {
            setRow(kontrol, row, "aciklama", QStringLiteral("Dosya Bulunamadı"));
        } else {
            const QString path = seconds.filePath(table + QLatin1String(platform::kTableExtension));
            QString why;
            // Binary columns are turned into text only for the file; the row count below is taken
            // from the rows as read.
            if (platform::saveTableFile(withBinaryAsText(rs), path, &why)) {
                QFile::setPermissions(path, kOwnerFile);
                setRow(kontrol, row, "kayitadet", QString::number(rs.count()).rightJustified(8));
                setRow(kontrol, row, "aciklama", QStringLiteral("Yedekleme Yapıldı"));
            } else {
                setRow(kontrol, row, "aciklama", QStringLiteral("Yedekleme yapılamadı: ") + why);
            }
        }
        if (progress && !progress(row)) break;
    }
    kontrol.goFirst();
    return true;
}

// Both codes have to match, and the single result does not tell which one failed.
bool fileCodesMatch(const QString& code1, const QString& code2)
{
    const auto& s = core::installSettings();
    return core::accessCodeMatches(s.fileAccessCode1, code1) && core::accessCodeMatches(s.fileAccessCode2, code2);
}

// The name ends up in the statement's text, so it must be one the schema knows and is quoted as
// well. An empty or unknown name gives -1, the same as a failed drop.
int dropTable(Connection& c, const QString& name)
{
    const QString table = name.trimmed();
    if (table.isEmpty() || !platform::schema::find(table)) return -1;
    return c.exec(QStringLiteral("DROP TABLE ") + c.dialect().quote(table)) >= 1 ? 1 : -1;
}

// The result is padded to ten places after the name: 1 gives nine blanks and 1, and -1 gives eight
// blanks and -1.
QString dropNotice(const QString& name, int result)
{
    return name.trimmed() + QString::number(result).rightJustified(10);
}

// Blanks the fields in the loaded rows alone; nothing is written to the database. The student
// table loses sbh_aks in each row, while in the sql_demir table the row's kes_sil_ad decides.
// Other tables pass through unchanged.
void hidePasswords(ResultSet& rs, const QString& table)
{
    const QString t = table.trimmed();
    if (t.compare(g().sql_ogrenci, Qt::CaseInsensitive) == 0) {
        const int col = rs.columnIndex(u"sbh_aks");
        if (col >= 0)
            for (int r = 0; r < rs.rowCount(); ++r) rs.setValue(r, col, QString());
        return;
    }
    if (t.compare(g().sql_demir, Qt::CaseInsensitive) != 0) return;
    const int kind = rs.columnIndex(u"kes_sil_ad"), uu2 = rs.columnIndex(u"uu2"), uu7 = rs.columnIndex(u"uu7");
    if (kind < 0) return;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 k = rs.number(r, kind).wholePart();
        // Kind 10 has both uu2 and uu7 blanked, kind 20 only uu7, and rows of other kinds keep
        // both.
        if (k == 10 && uu2 >= 0) rs.setValue(r, uu2, QString());
        if ((k == 10 || k == 20) && uu7 >= 0) rs.setValue(r, uu7, QString());
    }
}

bool browseTable(Connection& c, const QString& name, ResultSet& out)
{
    const QString table = name.trimmed();
    if (table.isEmpty() || !platform::schema::find(table)) return false;
    if (!readWhole(c, table, out)) return false;
    // Has to come before the rows are handed back, because readWhole() selects every column as
    // stored.
    hidePasswords(out, table);
    out.goFirst();
    return true;
}

// Compares the stored type of each column with the declared one and changes the table only where a
// declared integer is stored in a narrower type. The caller must not rely on a partial result:
// either all the narrow columns are widened and committed, or the transaction is rolled back.
Widening widenReferenceColumns(Connection& c, const platform::schema::Table& t, const QString& realName, QString* error)
{
    auto failed = [&](const QString& why) {
        if (error)
            *error = realName + QStringLiteral(" tablosunun sütunları genişletilemedi, tablo olduğu gibi kaldı: ") + why;
        return Widening::Failed;
    };
    QList<QPair<QString, QString>> stored;
    if (!storedColumns(c, realName, stored)) return failed(QStringLiteral("sütunları okunamadı: ") + c.lastError());
    QStringList narrow;
    for (const auto& [column, type] : stored) {
        const platform::schema::Column* declared = t.column(column);
        // Columns the schema does not declare are passed over here; they matter only to the SQLite
        // rebuild, which refuses them.
        if (declared && declared->type == platform::schema::SqlType::Int && platform::Dialect::narrowerThanInteger(type))
            narrow << declared->name;
    }
    // Returning before a transaction is opened keeps the usual run, on a table already wide
    // enough, down to reading its columns.
    if (narrow.isEmpty()) return Widening::Unchanged;
    if (!c.beginTransaction(true)) return failed(QStringLiteral("işlem başlatılamadı: ") + c.lastError());
    QString why;
    bool ok = true;
    // SQLite has no statement that changes the type of an existing column, so the table is built
    // anew and its rows copied. Other databases alter the columns one by one.
    if (c.dialect().kind() == platform::DialectKind::Sqlite) {
        ok = rebuildSqliteTable(c, t, realName, stored, narrow, &why);
    } else {
        for (const QString& column : narrow) {
            if (c.exec(c.dialect().widenToInteger(realName, column)) < 1) {
                why = column + QStringLiteral(": ") + c.lastError();
                ok = false;
                break;
            }
        }
    }
    if (ok && !c.commit()) {
        why = QStringLiteral("kaydedilemedi: ") + c.lastError();
        ok = false;
    }
    // The reason was put together before this point, so the rollback cannot replace the error text
    // it quotes.
    if (!ok) {
        c.rollback();
        return failed(why);
    }
    return Widening::Widened;
}

}  // namespace service
