#pragma once
// A new institution's database: the tables, and the rows it needs before its first login
// and its first use of the ledger and the contract documents (branch row with the
// supervisor, lesson start times, accounts settings row, ledger headings, contract texts).
//
// The seed routines write only what is missing and report each step into a log, so they
// can run again on a complete database; the server provisioning screen and the embedded
// branch set-up below share them.

#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core {

namespace seed {

// One row of a step log (islem, aciklama, sonuc, deger).
struct LogRow {
    QString islem;
    QString aciklama;
    QString sonuc;
    int deger = 0;
};
using Log = QList<LogRow>;

// The ten weekday start times 09:00 to 18:00, as kind 11 keeps them in uu1.
inline constexpr const char16_t* kLessonStartTimes = u"09:0010:0011:0012:0013:0014:0015:0016:0017:0018:00";

// A change stamp: day/month/four-digit year, two blanks, hours:minutes:seconds.
QString changeStamp(const QDateTime& when);

// Writes one text value into one column (uu1 to uu30) of the settings rows of an
// institution and kind: an update of all such rows, or an insert when there is none.
bool anahtar(platform::Connection& c, int institution, int kind, const QString& column, const QVariant& value,
             const QString& label, Log& log);
// The thirteen ledger main headings, by slot; false when one could not be written.
bool demirbas(platform::Connection& c, int institution, Log& log);
// The lesson start times; false only when the kind-11 rows cannot be read.
bool derssaat(platform::Connection& c, int institution, Log& log);
// The empty kind-41 row and the ten contract rows; false when a read or write failed.
bool muhsabit(platform::Connection& c, int institution, Log& log);

}  // namespace seed

// One declared table under its real name: left as it is when it can be read, otherwise
// created. `statement` receives the creation statement when one was run; `error` the
// reason of a failed creation.
enum class TableCheck { Found, Created, Failed };
TableCheck ensureTable(platform::Connection& c, const platform::schema::Table& t, const QString& realName,
                       QString* statement = nullptr, QString* error = nullptr);

// Creates every declared server table that cannot be read in the database of `c` (the
// per-season ones under `season`'s names); tables found are left as they are. The names
// created go to `created`. False at the first table that cannot be made, with its name and
// the reason in `error`. The check-and-create of the service operations and the set-up of a
// new database use it.
bool createMissingTables(platform::Connection& c, int season, QStringList* created = nullptr,
                         QString* error = nullptr);

// What the embedded database of a branch holds for its institution.
enum class BranchDatabase {
    Missing,     // no file
    NeedsBranch, // the file is there but holds no branch row of this institution
    Ready,       // the branch row is there
    Unreadable,  // the file cannot be opened or read
};
BranchDatabase embeddedBranchState(const QString& file, int institution);

struct BranchSetup {
    QString branchName;  // uu10, at most 40 characters
    QString fullName;    // supervisor's full name, uu8
    QString user;        // supervisor's user name, uu6
    QString password;    // supervisor's password as typed; stored hashed in uu7
};

// Sets up the embedded database of a branch: every declared table that is missing (the
// per-season ones for `season`), the branch row with the supervisor and its change stamps,
// the row of kind 15, and the seed rows. All in one transaction: on failure nothing stays
// (a file created here is removed) and `error` says why.
bool provisionEmbeddedBranch(const QString& file, int institution, const BranchSetup& setup, int season,
                             QString* error, seed::Log* log = nullptr);

// Hand-over from the new-branch dialog to the set-up dialog (subekur).
struct PendingBranch {
    QString code;          // upper-cased institution code
    QString databaseFile;  // the branch's embedded database file
    int institution = 0;
    bool done = false;     // the set-up dialog provisioned the database
};
PendingBranch& pendingBranch();

}  // namespace core
