#pragma once
// The file-control screen's work: the list of the thirty server tables, their check and
// creation, the backup into local table files, and the two access-coded tools (drop a
// table, browse its raw rows).

#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace service {

inline constexpr const char* kKontrol = "kontrol";
inline constexpr const char* kXbrow = "xbrow";

// The thirty table names, in list order, from the table-name globals.
QStringList controlTableNames();
// Builds `kontrol` afresh (islemno, dosyaadi, kayitadet, aciklama); current on row 1.
platform::ResultSet& buildKontrol();

// Called after each row of a walk (for the progress display); false stops the walk.
using RowProgress = std::function<bool(int row)>;

// What the check did to the columns of a table it found.
enum class Widening { Unchanged, Widened, Failed };

// Columns that the declaration holds as int (references to another table's rec_no, ranks and
// group sizes) but that a table made with an older layout keeps as a narrower whole number
// are widened to int, every row and rec_no kept: in place on the server; on the embedded
// database, whose width checks belong to the table, by rebuilding it in one transaction (the
// table made anew from its declaration under a temporary name, every row copied with its
// rec_no, the old table dropped, the new one renamed, its triggers and indexes made again).
// All or nothing: on failure the table stays as it was and `error` names it and says why.
// No other column of a found table is touched.
Widening widenReferenceColumns(platform::Connection& c, const platform::schema::Table& t, const QString& realName,
                               QString* error = nullptr);

// The check: every listed table found gets "Dosya Bulundu" and its row count right-aligned
// in eight; a missing one is created from its declaration ("<name> Oluşturuldu" or
// "Oluşturma hata !!"). A found table's narrower whole-number reference columns are widened
// (above): its row then reads "Dosya Bulundu, genişletildi", or "<name> genişletilemedi"
// when that failed, the reason added to `failures`. Nothing else of a found table is altered.
// Returns the creation statement of the table created last (empty when none).
QString checkTables(platform::Connection& c, platform::ResultSet& kontrol, const RowProgress& progress = {},
                    QStringList* failures = nullptr);

// <parent of the working folder>/<institution>/<two-digit seconds of `start`>.
QString backupFolder(const QString& workdir, const QVariant& institution, const QTime& start);
// The backup: each listed table into one local table file of the folder, a table at a time
// (binary columns as base64 text). "Yedekleme Yapıldı" once its file is written, "Dosya
// Bulunamadı" when the table cannot be read, "Yedekleme yapılamadı: " and the reason when
// the file cannot be written (the earlier file then stays). Folder 0700, files 0600.
// False when the folder cannot be made (`error` says why; nothing is written).
bool backupTables(platform::Connection& c, platform::ResultSet& kontrol, const QString& folder, QString* error,
                  const RowProgress& progress = {});

// Whether the two typed codes are the two configured file-control codes.
bool fileCodesMatch(const QString& code1, const QString& code2);

// Drops a declared table (trimmed name); 1 when dropped, -1 when the statement failed or
// the name is no declared table (then nothing reaches the server).
int dropTable(platform::Connection& c, const QString& name);
// The notice after a drop: the name followed by the result right-aligned in ten.
QString dropNotice(const QString& name, int result);

// Reads every row of a declared table into `out`, login passwords blanked. False when the
// name is no declared table or the read fails.
bool browseTable(platform::Connection& c, const QString& name, platform::ResultSet& out);
// Blanks the login passwords of rows of `table`: the students' sbh_aks, and in the settings
// rows kind 10 uu2 and uu7 and kind 20 uu7.
void hidePasswords(platform::ResultSet& rs, const QString& table);

}  // namespace service
