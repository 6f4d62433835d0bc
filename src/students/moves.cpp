/*
 * Moves a student's record to another group or season with an UPDATE, or copies it into a
 * neighbouring season with an INSERT, and supplies the questions and messages that go with these
 * actions. Both moves run through updateOne, which ties the record number to the institution. A
 * copy first tests whether the name already exists in the target season, then builds the new row
 * from the declared columns of the table. Its outcome is turned into text by copyOutcomeText.
 */
#include "students/moves.h"

#include "core/globals.h"
#include "platform/db/schema.h"
#include "platform/table/decimal.h"
#include "students/student_entry.h"

#include <array>

using platform::Decimal;
using platform::Params;
using platform::ResultSet;

namespace students {

namespace {

// groupTargetInfo indexes this table with the enum's numeric value, so the entries must stand in
// the order of GroupTarget. The numbers 0, 8 and 6 are what moveToGroup writes into kes_sil_ad.
const std::array<GroupTargetInfo, 3>& targets()
{
    static const std::array<GroupTargetInfo, 3> t{{
        {QStringLiteral("kayit"), 0, QStringLiteral("Kayıtlı Öğrencilere Gönder"),
         QStringLiteral("Kayıtlı Öğrencilere Gönderilecek"), QStringLiteral("kayitli")},
        {QStringLiteral("sil"), 8, QStringLiteral("Silinmiş Öğrencilere Gönder"),
         QStringLiteral("Silinmiş Öğrencilere Gönderilecek"), QStringLiteral("silinmis")},
        {QStringLiteral("aday"), 6, QStringLiteral("Aday Öğrencilere Gönder"),
         QStringLiteral("Aday Öğrencilere Gönderilecek"), QStringLiteral("aday")},
    }};
    return t;
}

// The institution condition of every move: the row is the institution's, deleted for good
// (negated number) or not.
const QString kInInstitution = QStringLiteral("rec_no = :rec AND (darum_a = :kurum OR darum_a = :eksi)");

// Binds the institution with both signs: 12 gives kurum = 12 and eksi = -12.
Params institutionParams(qint64 recNo, const QVariant& institution)
{
    const qint64 k = institution.toLongLong();
    return {{QStringLiteral("rec"), recNo}, {QStringLiteral("kurum"), k}, {QStringLiteral("eksi"), -k}};
}

// sets goes into the statement as text, so it should hold only column names and placeholders, with
// the values in params. A statement that ran but touched no row, for instance because the record
// belongs to another institution, counts as false.
bool updateOne(platform::Connection& c, const QString& table, const QString& sets, Params params, qint64 recNo,
               const QVariant& institution)
{
    params.append(institutionParams(recNo, institution));
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(c.dialect().quote(table), sets, kInInstitution);
    return c.exec(sql, params) > 0 && c.rowsAffected() > 0;
}

}  // namespace

const GroupTargetInfo& groupTargetInfo(GroupTarget t) { return targets()[size_t(t)]; }

bool groupButtonEnabled(GroupTarget t, const QVariant& ogrencitur)
{
    return ogrencitur.toString().trimmed() != groupTargetInfo(t).disabledIn;
}

QString groupMoveQuestion(const QString& name, GroupTarget t)
{
    return name + u' ' + groupTargetInfo(t).confirmation + QStringLiteral(", Emin misiniz ?");
}

QString seasonMoveQuestion(const QString& name)
{
    return name + QStringLiteral(" bu sezondan silinerek sonraki sezona gönderilecek Emin misiniz ?");
}

// :kurum serves both the condition and the assignment, so the move also restores the positive
// institution number: a row with darum_a = -12 leaves with 12.
bool moveToGroup(platform::Connection& c, const QString& table, qint64 recNo, GroupTarget t, const QVariant& institution)
{
    if (recNo <= 0) return false;
    return updateOne(c, table, QStringLiteral("kes_sil_ad = :grup, darum_a = :kurum"),
                     {{QStringLiteral("grup"), groupTargetInfo(t).group}}, recNo, institution);
}

// Only sezon changes. Unlike a group move, a negated institution number stays negated.
bool moveToSeason(platform::Connection& c, const QString& table, qint64 recNo, int season, const QVariant& institution)
{
    if (recNo <= 0) return false;
    return updateOne(c, table, QStringLiteral("sezon = :hedef"), {{QStringLiteral("hedef"), season}}, recNo,
                     institution);
}

const CopyTexts& copyTexts(CopyDirection d)
{
    static const CopyTexts next{QStringLiteral("Öğrenci Kaydı bir sonraki sezona gönderilecek, Emin misiniz ?"),
                                QStringLiteral("Sonraki Sezona Gönder"),
                                QStringLiteral("Bu Öğrenci Kaydı sonraki sezonda Zaten Var")};
    static const CopyTexts previous{QStringLiteral("Öğrenci Kaydı bir önceki sezona gönderilecek, Emin misiniz ?"),
                                    QStringLiteral("Önceki Sezona Gönder"),
                                    QStringLiteral("Bu Öğrenci Kaydı önceki sezonda Zaten Var")};
    return d == CopyDirection::Next ? next : previous;
}

// The level for the following season: 1 becomes 2 and 11 becomes 12, while 12, 0, null and blank
// all give 0.
int copiedLevel(const QVariant& level)
{
    if (!level.isValid() || level.isNull() || level.toString().trimmed().isEmpty()) return 0;
    const qint64 v = Decimal::fromVariant(level).wholePart();
    return v >= 1 && v <= 11 ? int(v + 1) : 0;
}

QString copyOutcomeText(CopyOutcome o, CopyDirection d)
{
    switch (o) {
    case CopyOutcome::Done: return kCopyDone;
    case CopyOutcome::Duplicate: return copyTexts(d).duplicate;
    case CopyOutcome::TestFailed: return kDuplicateTestFailed;
    case CopyOutcome::InsertFailed: return kCopyFailed;
    }
    return {};
}

// Copies the row into the target season and leaves the original untouched. An existing record is
// recognised by name and season alone. That outcome does not write G.hata, so its message has to
// come from copyOutcomeText.
CopyOutcome copyToSeason(platform::Connection& c, const QString& table, const ResultSet& list, int row, int target)
{
    auto& G = core::g();
    const int nameCol = list.columnIndex(u"adisoyadi");
    const QString name = nameCol >= 0 ? list.text(row, nameCol) : QString();
    const auto found = c.scalar(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE adisoyadi = :ad AND sezon = :hedef").arg(c.dialect().quote(table)),
        {{QStringLiteral("ad"), name}, {QStringLiteral("hedef"), target}});
    // No count at all means the test itself failed. The copy stops here, because inserting without
    // an answer could create a second record.
    if (!found) {
        G.hata = kDuplicateTestFailed;
        return CopyOutcome::TestFailed;
    }
    if (found->toLongLong() > 0) {
        return CopyOutcome::Duplicate;
    }

    const platform::schema::Table* decl = platform::schema::find(table);
    const QString flag = seasonFlagColumn(target);
    Params values;
    if (decl) {
        for (const platform::schema::Column& col : decl->columns) {
            // The identity column is left out so that the database gives the copy its own number.
            if (col.type == platform::schema::SqlType::Identity) continue;
            const int lc = list.columnIndex(col.name);
            // The special columns are tested before the general copy, or the list's old values
            // would win. The level goes through copiedLevel, the season becomes the target and the
            // target's season flag is set to 1; other flags are copied as they are. A column the
            // list does not have is left out of the insert.
            if (col.name.compare(u"seviye", Qt::CaseInsensitive) == 0)
                values.append({col.name, copiedLevel(lc >= 0 && !list.isNull(row, lc) ? list.value(row, lc) : QVariant())});
            else if (col.name.compare(u"sezon", Qt::CaseInsensitive) == 0)
                values.append({col.name, target});
            else if (col.name.compare(flag, Qt::CaseInsensitive) == 0)
                values.append({col.name, 1});
            else if (lc >= 0)
                values.append({col.name, list.value(row, lc)});
        }
    }
    // A table unknown to the schema leaves values empty and is reported as a failed insert.
    if (values.isEmpty() || !c.insertRow(table, values)) {
        G.hata = kCopyFailed;
        return CopyOutcome::InsertFailed;
    }
    G.hata = kCopyDone;
    return CopyOutcome::Done;
}

}  // namespace students
