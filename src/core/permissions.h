#pragma once
// Permission flags and the staff accounts that carry them.
//
// The supervisor's account is the institution's settings row of kind 10, each user a row of
// kind 20 whose uu1 holds the user's 50 flags: character n is flag n, "1" or a blank allows,
// anything else refuses (the editor writes "2"); a missing text allows everything.
// matfen (filled at login) holds the flags in force: cell 1 is -1 for the supervisor.

#include <QString>
#include <QVariant>
#include <array>

namespace core {

inline constexpr int kFlagCount = 50;
using FlagSet = std::array<bool, kFlagCount>;  // index 0 = flag 1; true = allowed

// Caption of flag n (1..50) as the permission editor lists it; empty when it has none.
QString flagCaption(int n);

// Flags stored in a kind-20 row's uu1. A missing value, or a text shorter than 50, counts
// the missing characters as blanks (allowed).
FlagSet flagsFromText(const QVariant& stored);
// The 50-character text the permission editor stores: "1" allowed, "2" refused.
QString flagsToText(const FlagSet& flags);

// The flag in force for the person logged in (matfen cell n is 1).
bool flagAllowed(int flag);
// The supervisor is logged in (matfen cell 1 below zero).
bool isSupervisor();

// --- Accounts -------------------------------------------------------------------------

inline constexpr const char* kSupervisorRole = "SUPERVISOR";

// The four checks of an account save on the trimmed fields, all of them in order; the
// message of the last failing one, or an empty text when all pass. With checkPassword
// false the password is kept as it is and its two checks are left out.
QString accountCheckMessage(const QString& name, const QString& user, const QString& password,
                            const QString& repeat, bool checkPassword = true);

// Reads the institution's supervisor and user rows into the result set "gorevli" (row
// number, full name, role, the two button columns, user name, stored password, kind,
// season, institution, id16, rec_no). False when the read failed ("SQL HATA " is then
// the notice to show).
bool loadAccounts();

struct AccountInput {
    QString name, user, password, repeat;  // as typed
    qint64 recNo = 0;                       // 0 = new account
    bool keepPassword = false;              // existing account whose password stays
    bool mirror = false;                    // mirror into "gorevli" (its current row on update)
};

enum class AccountSave { Refused, Written, WriteFailed };

// Saves one account: the checks above, then the user name must not be in use by another
// account of the institution, then the row writer (the password stored hashed). Refused
// leaves the message in `message` (shown in a "Kaydetme hatası" box, the editor stays
// open); WriteFailed leaves the writer's message in g().hata.
AccountSave saveAccount(const AccountInput& in, QString* message);

// Reads one account's flags (uu1 of the row rec_no) into "yyet" and builds "yetkiler"
// (sira, aciklama, yetki 1/0). False when the read failed: g().hata is then
// "SQL bağlantı Hatası" and "yetkiler" is left empty.
bool loadFlags(qint64 recNo);
// The flags as "yetkiler" holds them now.
FlagSet flagsOfYetkiler();
// Writes the flags into uu1 of the row rec_no; false with the writer's message in g().hata.
bool saveFlags(qint64 recNo, const FlagSet& flags);

}  // namespace core
