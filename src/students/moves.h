#pragma once
// Group and season moves of one student row, without a screen: sending a student to the
// registered, deleted or candidate group, moving the row into the next season, and copying
// it into the next or the previous season. Every statement carries its values as
// parameters and keeps to the active institution (the row's darum_a is the institution
// number or its negation).

#include "platform/db/connection.h"
#include "platform/table/resultset.h"

#include <QString>
#include <QVariant>

namespace students {

enum class GroupTarget { Kayit, Sil, Aday };

struct GroupTargetInfo {
    QString procedureName;  // siltasi's argument: "kayit", "sil", "aday"
    int group;              // kes_sil_ad
    QString caption;        // the button
    QString confirmation;   // after the name in the question
    QString disabledIn;     // ogrencitur of the list in which the button is disabled
};
const GroupTargetInfo& groupTargetInfo(GroupTarget t);

// Whether the group button is enabled in the list of this kind.
bool groupButtonEnabled(GroupTarget t, const QVariant& ogrencitur);

inline const QString kMoveTitle = QStringLiteral("Öğrenci Durum Değişikliği");
inline const QString kMoveFailed = QStringLiteral("SQL bağlantı Sorunu (122)");

// "<name> <confirmation>, Emin misiniz ?"
QString groupMoveQuestion(const QString& name, GroupTarget t);
// "<name> bu sezondan silinerek sonraki sezona gönderilecek Emin misiniz ?"
QString seasonMoveQuestion(const QString& name);

// kes_sil_ad := the target group, darum_a := the institution number, for the row with this
// rec_no in the institution (deleted for good or not). True when exactly that row changed.
bool moveToGroup(platform::Connection& c, const QString& table, qint64 recNo, GroupTarget t,
                 const QVariant& institution);
// sezon := season for the row with this rec_no in the institution. True when it changed.
bool moveToSeason(platform::Connection& c, const QString& table, qint64 recNo, int season,
                  const QVariant& institution);

// ---- copies into another season ------------------------------------------------------

enum class CopyDirection { Next, Previous };

struct CopyTexts {
    QString question, title, duplicate;
};
const CopyTexts& copyTexts(CopyDirection d);
inline const QString kCopyRefused = QStringLiteral("Öğrenci seçilmedi veya Yetkilendirme sorunu");
inline const QString kCopyDone = QStringLiteral("Aktarım Tamamlandı");
inline const QString kCopyFailed = QStringLiteral("Kaydetme Hatası");
inline const QString kDuplicateTestFailed = QStringLiteral("Sql Bağlantı Hatası - Öğrenci");

// The level of a copy: 1..11 go up by one, everything else (12, 0, empty) becomes 0.
int copiedLevel(const QVariant& level);

enum class CopyOutcome { Done, Duplicate, TestFailed, InsertFailed };
// The text shown for an outcome.
QString copyOutcomeText(CopyOutcome o, CopyDirection d);

// Copies the row `row` of the list into season `target`: refused when a row of the same name
// exists in that season in any institution or group (a failed test refuses too); otherwise
// one new row with the declared columns of the student table but rec_no, taken from the
// list row, with the level raised, sezon = target and the target's season flag 1 (when the
// table has one). The list is not changed; a failed test leaves its message in hata.
CopyOutcome copyToSeason(platform::Connection& c, const QString& table, const platform::ResultSet& list, int row,
                         int target);

}  // namespace students
