/*
 * Repairs the link between account rows and student rows in two passes over shared cursors, one
 * holding the accounts and one the students. The load must come first, since the first pass walks
 * the rows it read, and the first pass then reads the students that the second pass matches
 * against. Both passes write through an opf::WriteBatch and copy the ids or marks they wrote into
 * the loaded rows, so no new read is needed on success. When a commit fails those copies are
 * wrong, so the accounts are read again and the success counters move to the failed side.
 */
#include "service/accounts_repair.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/table/resultset.h"

#include <QHash>
#include <map>
#include <tuple>

using core::g;
using platform::ResultSet;

namespace service {

namespace {

ResultSet& accounts() { return platform::cursor(QString::fromLatin1(kCurMuh)); }
ResultSet& students() { return platform::cursor(QString::fromLatin1(kRepairStudents)); }

// A NULL id, season or institution becomes 0, so two rows that both lack the value compare as
// equal.
qint64 whole(const ResultSet& rs, int row, int col) { return rs.isNull(row, col) ? 0 : rs.number(row, col).wholePart(); }

// The statement holds %1 where the quoted account table goes. Without a connection the result is
// -1, which the callers' test for at least 1 counts as a failed write.
int exec(opf::WriteBatch& batch, const QString& sql, const platform::Params& p)
{
    platform::Connection* c = opf::db();
    return c ? batch.exec(sql.arg(c->dialect().quote(g().sql_muh)), p) : -1;
}

const QString kNotStored = QStringLiteral("Veritabanı toplu kaydı yarıda kesti; bu aşamada hiçbir değişiklik saklanmadı.");

}  // namespace

bool loadRepairAccounts(RepairCounts& counts)
{
    counts = {};
    const int rc = opf::sql_oku(QStringLiteral("rec_no, rec_ogr, sezon, darum_a, kes_sil_ad, rez1, rez2, rez3, tarih, "
                                               "islem, miktar, taksit"),
                                g().sql_muh, QString::fromLatin1(kCurMuh), QStringLiteral("rec_no"), {});
    if (rc < 1) return false;
    counts.total = accounts().count();
    accounts().goFirst();
    return true;
}

bool repairFirstPass(RepairCounts& counts)
{
    // The reset below would otherwise lose the row total that loadRepairAccounts() counted.
    const int total = counts.total;
    counts = {};
    counts.total = total;
    if (opf::sql_oku(QStringLiteral("rec_no, adisoyadi, sezon, darum_a, rehber_id"), g().sql_ogrenci,
                     QString::fromLatin1(kRepairStudents), QStringLiteral("rec_no"), {}) < 1)
        return false;
    ResultSet& muh = accounts();
    const int recNo = muh.columnIndex(u"rec_no"), recOgr = muh.columnIndex(u"rec_ogr"), rez3 = muh.columnIndex(u"rez3");
    opf::WriteBatch batch;
    for (int p = 0; p < muh.count(); ++p) {
        const int row = muh.rowAt(p);
        const QString kept = muh.isNull(row, rez3) ? QString() : muh.text(row, rez3).trimmed();
        bool ok = false;
        const qint64 keptId = kept.toLongLong(&ok);
        // An id kept by an earlier run stays, because the second pass may have changed rec_ogr
        // since then. "57" is kept, while "0", "-3", "abc" and an empty field are replaced by the
        // present rec_ogr.
        if (!kept.isEmpty() && ok && keptId >= 1) {
            ++counts.kept;
            continue;
        }
        // Text that is no number reads as 0, as the id column would.
        if (!kept.isEmpty() && !ok && kept.toDouble() >= 1) {
            // "12.5" ends here: it fails as a whole number but reads as 12.5, which is at least 1.
            ++counts.kept;
            continue;
        }
        const QString id = QString::number(whole(muh, row, recOgr));
        if (exec(batch, QStringLiteral("UPDATE %1 SET rez3 = :rez3 WHERE rec_no = :rec"),
                 {{QStringLiteral("rez3"), id}, {QStringLiteral("rec"), whole(muh, row, recNo)}}) >= 1) {
            ++counts.written;
            // The loaded row takes the id before the commit, which is why a failed commit has to
            // read the rows again.
            muh.setValue(row, rez3, id);
        } else {
            ++counts.failed;
            if (batch.broken()) break;  // nothing more can be stored with the rows before
        }
    }
    if (!batch.commit()) {
        // Nothing of the pass is stored: the ids written count as failed, and the rows are
        // read again so that they show what the database holds.
        counts.failed += counts.written;
        counts.written = 0;
        counts.error = kNotStored;
        // A separate object, because loadRepairAccounts() clears the counters it is given and
        // would wipe the failure count and the message.
        RepairCounts reread;
        loadRepairAccounts(reread);
        return false;
    }
    return true;
}

void repairSecondPass(RepairCounts& counts, QStringList* notices)
{
    ResultSet& muh = accounts();
    ResultSet& ogr = students();
    const int mRecOgr = muh.columnIndex(u"rec_ogr"), mSezon = muh.columnIndex(u"sezon"),
              mKurum = muh.columnIndex(u"darum_a"), mMark = muh.columnIndex(u"kes_sil_ad");
    const int oRec = ogr.columnIndex(u"rec_no"), oName = ogr.columnIndex(u"adisoyadi"), oSezon = ogr.columnIndex(u"sezon"),
              oKurum = ogr.columnIndex(u"darum_a");

    QHash<qint64, int> byId;
    std::map<std::tuple<qint64, qint64, QString>, qint64> byName;  // lowest rec_no of a name
    for (int r = 0; r < ogr.rowCount(); ++r) {
        const qint64 id = whole(ogr, r, oRec);
        byId.insert(id, r);
        // The name is trimmed but otherwise compared exactly, case included. The institution keeps
        // its sign, so a student under -3 is not found for an account row under 3.
        const auto key = std::make_tuple(whole(ogr, r, oKurum), whole(ogr, r, oSezon), ogr.text(r, oName).trimmed());
        auto it = byName.find(key);
        if (it == byName.end() || id < it->second) byName[key] = id;
    }
    // The key is the pair that the WHERE clauses of both updates use, so one group holds the
    // loaded rows that share a statement.
    std::map<std::pair<qint64, qint64>, QList<int>> groups;  // account rows by student id and season
    for (int r = 0; r < muh.rowCount(); ++r) groups[{whole(muh, r, mRecOgr), whole(muh, r, mSezon)}].append(r);
    // Copies the mark alone; rec_ogr stays as it was read, which keeps the group keys valid during
    // the pass. Marking the whole group makes its later rows stop at the test for 2 or more: with
    // three unmarked rows of student 7 in one season, one successful update raises marked by 1
    // while kept still rises by 3.
    auto mirror = [&](qint64 recOgr, qint64 sezon, int mark) {
        for (int r : groups[{recOgr, sezon}]) muh.setValue(r, mMark, mark);
    };

    counts.kept = 0;
    counts.error.clear();
    QStringList unlinked;
    opf::WriteBatch batch;
    for (int p = 0; p < muh.count() && !batch.broken(); ++p) {
        const int row = muh.rowAt(p);
        ++counts.kept;
        if (!muh.isNull(row, mMark) && whole(muh, row, mMark) >= 2) continue;
        const qint64 recOgr = whole(muh, row, mRecOgr), sezon = whole(muh, row, mSezon);
        const auto found = byId.constFind(recOgr);
        // An account row whose student id matches no student row is left unmarked and shows up in
        // kept alone.
        if (found == byId.constEnd()) continue;
        const int s = *found;
        const QString name = ogr.text(s, oName);
        if (whole(ogr, s, oSezon) == sezon) {
            // The name is split over two fields of ten characters: of a 25-character name, rez1
            // gets characters 1 to 10, rez2 gets 11 to 20, and the last five are not written.
            const bool ok = exec(batch, QStringLiteral("UPDATE %1 SET kes_sil_ad = 2, rez1 = :rez1, rez2 = :rez2 "
                                                "WHERE rec_ogr = :ogr AND sezon = :sezon"),
                                 {{QStringLiteral("rez1"), name.left(10)},
                                  {QStringLiteral("rez2"), name.mid(10, 10)},
                                  {QStringLiteral("ogr"), recOgr},
                                  {QStringLiteral("sezon"), sezon}}) >= 1;
            if (ok) {
                ++counts.marked;
                mirror(recOgr, sezon, 2);
            } else {
                ++counts.markFailed;
            }
            continue;
        }
        // The name comes from the student row now linked, the institution and season from the
        // account row. If an account row of institution 3 and season 24 points at student 7 of
        // season 23, and students 41 and 58 bear that name in institution 3 and season 24, the
        // target is 41.
        const auto match = byName.find(std::make_tuple(whole(muh, row, mKurum), sezon, name.trimmed()));
        if (match == byName.end()) continue;
        const qint64 target = match->second;
        const bool ok = exec(batch, QStringLiteral("UPDATE %1 SET kes_sil_ad = 3, rec_ogr = :yeni "
                                            "WHERE rec_ogr = :ogr AND sezon = :sezon"),
                             {{QStringLiteral("yeni"), target}, {QStringLiteral("ogr"), recOgr}, {QStringLiteral("sezon"), sezon}}) >= 1;
        if (!ok) {
            ++counts.relinkFailed;
            continue;
        }
        ++counts.relinked;
        mirror(recOgr, sezon, 3);
        platform::Connection* c = opf::db();
        const bool linked = c && batch.exec(QStringLiteral("UPDATE %1 SET rehber_id = rec_no WHERE rec_no = :rec")
                                                .arg(c->dialect().quote(g().sql_ogrenci)),
                                            {{QStringLiteral("rec"), target}}) >= 1;
        // The relink stays counted as done; this failure adds a notice and changes no counter.
        if (!linked) unlinked << QStringLiteral("hata2");
    }
    if (!batch.commit()) {
        // The database holds none of the pass: the rows changed count as failed, as does
        // the row the batch broke on.
        counts.markFailed += counts.marked;
        counts.relinkFailed += counts.relinked;
        counts.marked = counts.relinked = 0;
        counts.error = kNotStored;
        RepairCounts reread;
        loadRepairAccounts(reread);
        accounts().goFirst();
        return;
    }
    // Handed over after the commit, so a pass that stored nothing adds no notices.
    if (notices) *notices << unlinked;
    accounts().goFirst();
}

}  // namespace service
