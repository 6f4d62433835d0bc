/*
 * Loads the lists for moving a student to another institution number, checks and words the
 * request, and carries out the move. loadBranchMove() fills three shared cursors, deriving the
 * institution list from the student rows it has just read. branchMoveCheck() and
 * branchMoveQuestion() only build texts, and moveStudent() does the writing without repeating the
 * checks, so a caller runs them first. The check and the move both answer "0" for success and a
 * message otherwise.
 */
#include "service/branch_move.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "service/file_control.h"
#include "platform/table/resultset.h"

#include <set>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace service {

namespace {

// The six fixed columns come first, then the remaining columns of the table's schema entry.
// Leaving out the fixed names regardless of case keeps a column from being selected twice; without
// a schema entry the six are the whole list.
QString studentFields(const platform::Connection& c)
{
    static const QStringList first = {QStringLiteral("no"),     QStringLiteral("adisoyadi"),  QStringLiteral("sinif"),
                                      QStringLiteral("rec_no"), QStringLiteral("kes_sil_ad"), QStringLiteral("darum_a")};
    QStringList fields;
    for (const QString& f : first) fields << c.dialect().quote(f);
    if (const auto* t = platform::schema::find(g().sql_ogrenci))
        for (const auto& col : t->columns)
            if (!first.contains(col.name, Qt::CaseInsensitive)) fields << c.dialect().quote(col.name);
    return fields.join(QStringLiteral(", "));
}

}  // namespace

bool loadBranchMove()
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    const QString fields = studentFields(*c);
    auto& G = g();
    if (opf::sql_oku(fields, G.sql_ogrenci, QString::fromLatin1(kCurOgrenci0), QString(), {}) < 1) return false;
    if (opf::sql_oku(fields, G.sql_ogrenci, QString::fromLatin1(kCurOgrenci), QStringLiteral("adisoyadi"),
                     {G.ak_kosul_a_s, G.ak_kosul_o}) < 1)
        return false;
    // Raw rows of every branch and season: the portal passwords are not shown, as in every
    // raw-row view.
    hidePasswords(platform::cursor(QString::fromLatin1(kCurOgrenci0)), G.sql_ogrenci);
    hidePasswords(platform::cursor(QString::fromLatin1(kCurOgrenci)), G.sql_ogrenci);
    const ResultSet& all = platform::cursor(QString::fromLatin1(kCurOgrenci0));
    // The set removes duplicates and sorts: institution numbers 5, 3, -3, 5 and 0 give the list 3,
    // 5.
    std::set<qint64> branches;
    const int col = all.columnIndex(u"darum_a");
    for (int r = 0; r < all.rowCount(); ++r) {
        const qint64 n = all.number(r, col).wholePart();
        if (n > 0) branches.insert(n);
    }
    ResultSet& sube = platform::cursor(QString::fromLatin1(kCurSube));
    sube.setColumns({ColumnDef::numeric(QStringLiteral("darum_a"), 5)});
    for (qint64 n : branches) sube.setValue(sube.appendRow(), 0, n);
    sube.goFirst();
    platform::cursor(QString::fromLatin1(kCurOgrenci)).goFirst();
    platform::cursor(QString::fromLatin1(kCurOgrenci0)).goFirst();
    return true;
}

QString branchMoveCheck(const QString& typedCode, qint64 studentId, qint64 newBranch)
{
    QString status = QStringLiteral("0");
    // The tests do not stop at the first failure, so the last one decides the text. A wrong code
    // with studentId 0 and newBranch 4 reports the missing student, not the code.
    if (!core::accessCodeMatches(core::installSettings().transferAccessCode, typedCode))
        status = QStringLiteral("Yetkili Şifresi");
    if (studentId < 1) status = QStringLiteral("Öğrenci seçimi yapılmadı");
    if (newBranch < 1) status = QStringLiteral("Yeni Şube seçimi yapılmadı");
    return status;
}

QString branchMoveQuestion(const QString& name, const QVariant& current, qint64 newBranch)
{
    return name.trimmed() + QStringLiteral(" Eski Şube:") + current.toString().trimmed() + QStringLiteral(" Yeni Şube:") +
           QString::number(newBranch);
}

QString moveStudent(qint64 studentId, qint64 newBranch)
{
    platform::Connection* c = opf::db();
    if (!c) return QStringLiteral("Öğrenci SQL bağlantı Sorunu ");
    const auto& G = g();
    // One table to change: the column that holds the student's id there, and the text returned
    // when its update fails.
    struct Update {
        QString table;
        const char* key;
        const char16_t* message;
    };
    // The student table stays first, because its message also serves when the batch cannot start
    // or commit.
    const Update updates[] = {
        {G.sql_ogrenci, "rec_no", u"Öğrenci SQL bağlantı Sorunu "},
        {G.sql_muh, "rec_ogr", u"Muhasebe SQL bağlantı Sorunu "},
        {G.sql_devam, "ogr_id", u"Devam SQL bağlantı Sorunu "},
        {G.sql_devam7, "rec_ogr", u"Devam SQL bağlantı Sorunu "},
        {G.sql_sele1.toString(), "ogr_id", u"Sınav SQL bağlantı Sorunu "},
        {G.sql_sele1_12.toString(), "ogr_id", u"Sınav-12 SQL bağlantı Sorunu "},
        {G.sql_birebir.toString(), "ogr_id", u"Birebir SQL bağlantı Sorunu "},
    };
    opf::WriteBatch batch;
    if (!batch.active()) return QString::fromUtf16(updates[0].message) + batch.error();
    const platform::Params params{{QStringLiteral("yeni"), newBranch}, {QStringLiteral("id"), studentId}};
    for (const Update& u : updates) {
        // An institution of 3 moved to 5 becomes 5, and -3 becomes -5. Zero and NULL fail the test
        // for negative and take the plain new number.
        const QString sql = QStringLiteral("UPDATE %1 SET darum_a = CASE WHEN darum_a < 0 THEN -:yeni ELSE :yeni END "
                                           "WHERE %2 = :id")
                                .arg(c->dialect().quote(u.table), c->dialect().quote(QLatin1String(u.key)));
        if (c->exec(sql, params) < 1) return QString::fromUtf16(u.message);  // the batch rolls back
    }
    // Until this succeeds none of the updates counts as stored, so a failed commit is reported
    // like a failed update, with the batch's own error added.
    if (!batch.commit()) return QString::fromUtf16(updates[0].message) + batch.error();
    return QStringLiteral("0");
}

}  // namespace service
