/*
 * Lists the exams for a student's level, starts one of them and loads the student's result for it.
 * studentExamsLoad must run first: it puts the table names in globals, reads the exams into
 * cur_sinav and copies the matching ones to cur_osinav, whose physical row numbers the other two
 * functions take. Those two publish the chosen exam in globals and then call r_atama. Each returns
 * a message when it refuses and empty text otherwise, which includes a row number outside the
 * list.
 */
#include "exam_reports/student_exams.h"

#include "core/globals.h"
#include "core/opf.h"
#include "exams/model.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

// The holder is a local static, so it exists at the first call, whichever source file makes it.
// While it is empty studentNow uses the system time.
std::function<QDateTime()>& clock()
{
    static std::function<QDateTime()> c;
    return c;
}

const QString kSinav = QStringLiteral("cur_sinav");
const QString kList = QStringLiteral("cur_osinav");

qint64 whole(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return 0;
    return rs.number(row, c).wholePart();
}

QString text(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    return c < 0 ? QString() : rs.text(row, c);
}

// A missing or invalid time becomes the midnight passed as today. An exam without saat2 therefore
// ends at the start of the day the list was loaded, and studentExamStart treats it as over from
// then on.
QDateTime stamp(const ResultSet& rs, int row, QStringView column, const QDateTime& today)
{
    const int c = rs.columnIndex(column);
    const QDateTime t = c < 0 ? QDateTime() : rs.dateTime(row, c);
    return t.isValid() ? t : today;
}

// The exam row of cur_sinav under the exam number; -1 when there is none.
int examRow(qint64 recNo)
{
    const ResultSet& rs = platform::cursor(kSinav);
    // Walks physical rows, so a filter on cur_sinav hides nothing here; the first match wins, and
    // the result is a physical row number.
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.isRemoved(r) && whole(rs, r, u"rec_no") == recNo) return r;
    return -1;
}

}  // namespace

QDateTime studentNow() { return clock() ? clock()() : QDateTime::currentDateTime(); }
void setStudentClock(std::function<QDateTime()> c) { clock() = std::move(c); }

bool studentExamsLoad()
{
    auto& G = g();
    // The season number ends each table name. For season 25 the names are sinavlar25, sele_1_25
    // and sele2_25, and with oniki at 1 they are sinavlar_1225, sele_1_1225 and sele2_1225.
    const QString y = QString::number(G.ak_sezon);
    const QString set = G.oniki == 1 ? QStringLiteral("_12") : QString();
    G.sql_sinav = QStringLiteral("sinavlar") + set + y;
    G.sql_sele1 = (G.oniki == 1 ? QStringLiteral("sele_1_12") : QStringLiteral("sele_1_")) + y;
    G.sql_sele2 = QStringLiteral("sele2") + (G.oniki == 1 ? QStringLiteral("_12") : QStringLiteral("_")) + y;
    G.hata = QStringLiteral("*");
    ResultSet& list = platform::cursor(kList);
    list.setColumns({ColumnDef::numeric(QStringLiteral("rec_no"), 4), ColumnDef::text(QStringLiteral("sinavadi"), 15),
                     ColumnDef::text(QStringLiteral("aciklama"), 30), ColumnDef::dateTime(QStringLiteral("saat1")),
                     ColumnDef::dateTime(QStringLiteral("saat2")), ColumnDef::text(QStringLiteral("tus1"), 1),
                     ColumnDef::text(QStringLiteral("tus2"), 1), ColumnDef::numeric(QStringLiteral("ak_sinav_"), 2),
                     ColumnDef::numeric(QStringLiteral("ak_sinif_"), 2), ColumnDef::numeric(QStringLiteral("renk"), 1),
                     ColumnDef::text(QStringLiteral("tarih"), 15), ColumnDef::text(QStringLiteral("sinavlinka"), 150),
                     ColumnDef::text(QStringLiteral("sinavlinkb"), 150), ColumnDef::numeric(QStringLiteral("darum_b"), 3)});
    // A result below 1 means that the query failed. The columns of cur_osinav are set before it,
    // so the list has its structure even on that path.
    if (opf::sql_oku(QString(), G.sql_sinav.toString(), kSinav, QStringLiteral("rec_no"), {G.ak_kosul_c}) < 1) {
        G.hata = QStringLiteral("Sinav Tanım dosyası SQL hatası");
        return false;
    }
    qint64 level = platform::Decimal::fromVariant(G.ak_osev).wholePart();
    // Level 13 is treated as 12 and written back to ak_osev, so later readers of that global see
    // 12 as well. In the loop below an exam of grade 0 is listed for every level.
    if (level == 13) level = 12;
    G.ak_osev = level;
    const ResultSet& rs = platform::cursor(kSinav);
    const QDateTime today(studentNow().date(), QTime(0, 0));
    for (int pos = 0; pos < rs.count(); ++pos) {
        const int r = rs.rowAt(pos);
        const qint64 grade = whole(rs, r, u"ak_sinif_");
        if (grade != 0 && grade != level) continue;
        const int n = list.appendRow();
        auto put = [&](QStringView col, const QVariant& v) { list.setValue(n, list.columnIndex(col), v); };
        put(u"rec_no", whole(rs, r, u"rec_no"));
        put(u"sinavadi", text(rs, r, u"sinavadi").left(15));
        put(u"aciklama", text(rs, r, u"aciklama").left(30));
        put(u"saat1", stamp(rs, r, u"saat1", today));
        put(u"saat2", stamp(rs, r, u"saat2", today));
        put(u"ak_sinav_", whole(rs, r, u"ak_sinav_"));
        put(u"ak_sinif_", grade);
        put(u"renk", whole(rs, r, u"renk"));
        put(u"tarih", text(rs, r, u"tarih").left(15));
        put(u"sinavlinka", text(rs, r, u"sinavlinka"));
        put(u"sinavlinkb", text(rs, r, u"sinavlinkb"));
        put(u"darum_b", whole(rs, r, u"darum_b"));
    }
    list.goFirst();
    return true;
}

// Both refusals come before the first assignment, so a blocked or finished exam leaves the globals
// of the previous one in place. An end equal to now already counts as over.
QString studentExamStart(int row, const QDateTime& now)
{
    const ResultSet& list = platform::cursor(kList);
    if (row < 0 || row >= list.rowCount()) return QString();
    if (whole(list, row, u"renk") != 1) return QStringLiteral("Kurum Yetkilisi Tarafından Engellendi");
    const QDateTime end = list.dateTime(row, list.columnIndex(u"saat2"));
    if (!(end > now)) return QStringLiteral("Sınav Sona Erdi");
    auto& G = g();
    G.havuz_ad = text(list, row, u"sinavlinka").trimmed();
    G.s_darumb = whole(list, row, u"darum_b");
    G.ak_sinav_id = whole(list, row, u"rec_no");
    G.ak_sinav_ad = text(list, row, u"sinavadi");
    G.ak_sinav_ac = text(list, row, u"aciklama");
    G.ak_sinav_tar1 = list.dateTime(row, list.columnIndex(u"saat1"));
    G.ak_sinav_tar2 = end;
    G.ak_sinav = whole(list, row, u"ak_sinav_");
    G.ak_sinif = whole(list, row, u"ak_sinif_");
    // konuno is not among the columns of cur_osinav, so it is fetched from cur_sinav by exam
    // number, with 0 when that row is gone. It is set before r_atama, like the exam type and
    // grade.
    const int exam = examRow(G.ak_sinav_id.toLongLong());
    G.ak_konuno = exam < 0 ? 0 : int(whole(platform::cursor(kSinav), exam, u"konuno"));
    r_atama();
    G.hata = QStringLiteral("*");
    return QString();
}

// Loads the result into sinav1, the same cursor that exam_reports::buildList fills, so each
// replaces the other's rows. The query names ak_sinav_id and ak_oid as parameters; the first is
// set here, the second must be in place before the call.
QString studentExamCard(int row)
{
    auto& G = g();
    const ResultSet& list = platform::cursor(kList);
    if (row < 0 || row >= list.rowCount()) return QString();
    ResultSet& exams = platform::cursor(kSinav);
    const int exam = examRow(whole(list, row, u"rec_no"));
    if (exam < 0) return G.ak_sinav_ad.toString() + QStringLiteral(" Sınav Bilgisi Bulunamadı-2");
    exams.setCurrent(exam);
    G.ak_sinav_ad = text(list, row, u"sinavadi");
    G.ak_sinav_ac = text(list, row, u"aciklama");
    G.ak_sinav_tar = text(list, row, u"tarih");
    G.ak_sinav_id = whole(list, row, u"rec_no");
    G.ak_sinav = whole(list, row, u"ak_sinav_");
    G.ak_sinif = whole(list, row, u"ak_sinif_");
    G.ak_konuno = int(whole(exams, exam, u"konuno"));
    r_atama();
    // The exam's own dogyan is applied after r_atama so that it has the last word; a null or
    // absent one leaves _dogyan as it stands.
    const int pen = exams.columnIndex(u"dogyan");
    if (pen >= 0 && !exams.isNull(exam, pen)) G._dogyan = int(exams.number(exam, pen).wholePart());
    if (opf::sql_oku(QString(), G.sql_sele1.toString(), QStringLiteral("sinav1"), QString(),
                     {QStringLiteral("sinav_id = :ak_sinav_id"), QStringLiteral("ogr_id = :ak_oid")}) < 1)
        return QStringLiteral("Sonuçlar dosyası SQL hatası");
    if (platform::cursor(QStringLiteral("sinav1")).count() == 0)
        return G.ak_sinav_ad.toString() + QStringLiteral(" Sınav Bilgisi Bulunamadı-1");
    platform::cursor(QStringLiteral("sinav1")).goFirst();
    return QString();
}

}  // namespace sinav
