// The per-lesson attendance table: the entry's list and save, the hub's message list, the
// season reports, one student's editor and the teacher's day.

#include "attendance/attendance.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <array>
#include <span>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace attendance {

namespace {

// Highest hour number the code handles: it bounds the numbered dev and ders columns and the lookup
// in _derssaat. Hours count from 1.
constexpr int kHours = 20;
// lessonReportList() copies marks and lessons for hours 1 to 12 only, although its table has
// fifteen columns of each.
constexpr int kReportHours = 12;

// Builds a numbered column name: col("dev", 3) gives "dev3".
QString col(const char* stem, int n) { return QString::fromLatin1(stem) + QString::number(n); }

// A half-open range, so a row is found whatever time of day derstar carries: for 5 March it takes
// 5 March 00:00 up to, but not including, 6 March 00:00. Each query using it needs both values
// from dayParams().
const QString kDayCondition = QStringLiteral("derstar >= :gun AND derstar < :gun2");

platform::Params dayParams(const QDate& d)
{
    return {{QStringLiteral("gun"), d}, {QStringLiteral("gun2"), d.addDays(1)}};
}

// Hour 1 is at index 0 of the table. An hour outside 1 to 20 gives an empty text and no read past
// the table.
QString startTime(int hour)
{
    return hour >= 1 && hour <= kHours ? g()._derssaat[size_t(hour - 1)][0].trimmed() : QString();
}

// Brings the configured number of hours into 1 to 20: 0 becomes 1 and 25 becomes 20. Loops up to
// this value therefore run at least once and stay inside the numbered columns.
int maxHour() { return std::clamp(g().maxsaat, 1, kHours); }

// A date cell as the driver gave it: a date, a date and time, or a text that starts with
// "yyyy-MM-dd".
QDate cellDate(const ResultSet& rs, int row, int col)
{
    // A missing column, which has a negative index, and a null cell both give an invalid date.
    if (col < 0 || rs.isNull(row, col)) return {};
    switch (rs.column(col).type) {
    case platform::ColumnType::Date: return rs.date(row, col);
    case platform::ColumnType::DateTime: return rs.dateTime(row, col).date();
    case platform::ColumnType::Text: case platform::ColumnType::Memo: {
        const QString t = rs.text(row, col);
        // Quick path for the common form, without a format parser: in "2024-03-05 00:00:00" the
        // year is at 0, the month at 5 and the day at 8. If one of the three is not a number, the
        // ISO parser below gets the first ten characters and decides.
        if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
            bool y = false, m = false, d = false;
            const QDate date(QStringView(t).left(4).toInt(&y), QStringView(t).mid(5, 2).toInt(&m), QStringView(t).mid(8, 2).toInt(&d));
            if (y && m && d) return date;
        }
        return QDate::fromString(t.left(10), Qt::ISODate);
    }
    default: return rs.value(row, col).toDate();
    }
}

}  // namespace

// Tests against the configured number of hours, not against the fixed limit of 20; saveLesson()
// refuses hours that fail it.
bool hourInUse(int hour) { return hour >= 1 && hour <= maxHour(); }

// Never fewer than 12 lines: 8 configured hours still give 12, while 14 give 14.
int teacherLines() { return std::max(12, maxHour()); }

// Loads one class's rows of the day into kCurDevam, the same cursor that saveLesson() later uses
// as its mirror. The class name loses its trailing blanks here as it does there, so both look for
// the same text.
int readLessonClassDay(const QString& sinif, const QDate& d)
{
    platform::Params p = dayParams(d);
    p.append({QStringLiteral("sinif"), platform::rtrim(sinif)});
    return opf::sql_oku(QString(), g().sql_devam, kCurDevam, QStringLiteral("rec_no"),
                        {g().ak_kosul_c, kDayCondition, QStringLiteral("sinif = :sinif")}, p);
}

// Lists the students of a class by number, then lays the day's stored marks over them. The hour
// passed here must be the one given to saveLesson(), because only that hour's column holds the
// whole kind.
ResultSet lessonEntryList(const ResultSet& students, const QString& sinif, const ResultSet& curDevam, int hour)
{
    const int hours = maxHour();
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("no"), 12), ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                          ColumnDef::text(QStringLiteral("sinif"), 15)};
    // The chosen hour gets room for the full kind, the others for one character. With hour 3, sa3
    // can hold the whole word while sa1 and sa2 show its first letter.
    for (int h = 1; h <= hours; ++h) cols << ColumnDef::text(col("sa", h), h == hour ? 12 : 1);
    cols << ColumnDef::numeric(QStringLiteral("kaydet"), 1) << ColumnDef::numeric(QStringLiteral("ogr_id"), 10)
         << ColumnDef::numeric(QStringLiteral("devam_id"), 7) << ColumnDef::text(QStringLiteral("akratel2"), 15)
         << ColumnDef::text(QStringLiteral("babatel2"), 15) << ColumnDef::text(QStringLiteral("annetel2"), 15);
    ResultSet rs(cols);
    const QString wanted = platform::rtrim(sinif);
    std::vector<int> picked;
    for (int r : students.view()) {
        if (number(students, r, u"kes_sil_ad") != 0) continue;
        bool member = false;
        // A student belongs to the class if one of five class fields names it. The row then
        // carries the class asked for, which need not be the student's first one.
        for (const char16_t* c : {u"sinif", u"sinif2", u"sinif3", u"sinif4", u"sinif5"})
            if (platform::rtrim(text(students, r, c)) == wanted) member = true;
        if (member) picked.push_back(r);
    }
    // Numbers are compared as text, and students with equal numbers keep their order from the
    // register.
    std::stable_sort(picked.begin(), picked.end(), [&](int a, int b) {
        return text(students, a, u"no").compare(text(students, b, u"no")) < 0;
    });
    // Leads from a student's key to the row in the new list, so the stored marks below find their
    // place without a search.
    QHash<qint64, int> rowOf;
    for (int s : picked) {
        const int r = rs.appendRow();
        put(rs, r, u"no", text(students, s, u"no"));
        put(rs, r, u"adisoyadi", text(students, s, u"adisoyadi"));
        put(rs, r, u"sinif", wanted);
        for (int h = 1; h <= hours; ++h) put(rs, r, col("sa", h), QString());
        put(rs, r, u"kaydet", 0);
        const qint64 id = number(students, s, u"rec_no");
        put(rs, r, u"ogr_id", id);
        put(rs, r, u"devam_id", 0);
        for (const char16_t* p : {u"akratel2", u"babatel2", u"annetel2"}) put(rs, r, p, text(students, s, p));
        rowOf.insert(id, r);
    }
    // Rows of students who are not in the list are passed over. If a student has two rows, the
    // later one in the view replaces the marks and devam_id of the earlier. kaydet stays 0, so
    // marks that were merely loaded are not written back.
    for (int d : curDevam.view()) {
        const auto it = rowOf.constFind(number(curDevam, d, u"ogr_id"));
        if (it == rowOf.constEnd()) continue;
        put(rs, *it, u"devam_id", number(curDevam, d, u"rec_no"));
        for (int h = 1; h <= hours; ++h)
            put(rs, *it, col("sa", h), text(curDevam, d, col("dev", h)).left(h == hour ? 12 : 1));
    }
    rs.goFirst();
    return rs;
}

namespace {

// The student's row of the day and class on the server now: rec_no, 0 when none, -1 on failure.
qint64 lookUpLesson(qint64 ogrId, const QString& sinif, const QDate& d)
{
    // No connection and a failed query both give -1, which must stay distinct from 0: the caller
    // inserts on 0, and taking a failure for "none" could create a second row for the same day.
    platform::Connection* c = opf::db();
    if (!c) return -1;
    platform::Params p = dayParams(d);
    p.append({QStringLiteral("ogr_id"), ogrId});
    p.append({QStringLiteral("sinif"), sinif});
    // Supplies values for the names that the shared condition ak_kosul_c may refer to.
    p.append(opf::globalParams());
    ResultSet rs;
    // The parentheses keep an OR inside the shared condition from widening the rest of the WHERE.
    // All three texts go into one arg() call, which substitutes in a single pass, so a percent
    // sign inside the condition is not taken for a placeholder. With several matches the lowest
    // rec_no is used.
    const QString sql =
        QStringLiteral("SELECT rec_no FROM %1 WHERE (%2) AND ogr_id = :ogr_id AND sinif = :sinif AND %3 ORDER BY rec_no")
            .arg(c->dialect().quote(g().sql_devam), g().ak_kosul_c, kDayCondition);
    if (c->query(sql, p, rs) < 1) return -1;
    return rs.rowCount() > 0 ? number(rs, 0, u"rec_no") : 0;
}

// Gives -1 when the key is not among the visible rows, which happens for a row that was stored
// after the mirror was read.
int rowWithKey(const ResultSet& rs, qint64 recNo)
{
    for (int r : rs.view())
        if (number(rs, r, u"rec_no") == recNo) return r;
    return -1;
}

}  // namespace

// Writes the rows whose kaydet is 1, one by one: an update where a key is known or found,
// otherwise an insert. A failure is counted and the loop goes on. A failed row keeps kaydet at 1,
// so the next call tries it again, while written rows are cleared.
SaveOutcome saveLesson(ResultSet& gecici, const LessonChoice& ch)
{
    SaveOutcome out;
    auto& G = g();
    // Without a usable hour there is no column to write to, so the call ends as one failure before
    // a row is touched.
    if (!hourInUse(ch.hour)) {
        out.failed = 1;
        out.lastError = QStringLiteral("Saat seçimi yapılmadı");
        G.hata = out.lastError;
        return out;
    }
    // For hour 3 the table columns are dev3, hoca3 and ders3, and the list column is sa3. An
    // update names only these hour columns, so the marks of other hours in the same stored row are
    // left alone.
    const QString kindCol = col("dev", ch.hour), teacherCol = col("hoca", ch.hour), lessonCol = col("ders", ch.hour);
    const QString hourField = col("sa", ch.hour);
    const QString lesson = ch.lesson.left(15);
    // The lookup and the insert use the same shortened name. If only the insert were cut to 15
    // characters, a longer class name would never be found again and each save would add a row.
    const QString sinif = platform::rtrim(ch.sinif).left(15);
    ResultSet& mirror = platform::cursor(kCurDevam);
    for (int r : gecici.view()) {
        if (number(gecici, r, u"kaydet") != 1) continue;
        qint64 key = number(gecici, r, u"devam_id");
        QString phone;
        // The first number that is not blank wins, in the order akratel2, babatel2, annetel2.
        for (const char16_t* p : {u"akratel2", u"babatel2", u"annetel2"}) {
            phone = text(gecici, r, p).trimmed();
            if (!phone.isEmpty()) break;
        }
        // The filler depends on the key the list carried. It is chosen before the server is asked,
        // so a row found only by the lookup still gets the longer one.
        if (phone.isEmpty()) phone = key > 0 ? QStringLiteral(".. ") : QStringLiteral("...  ");
        const qint64 student = number(gecici, r, u"ogr_id");
        // The list may be older than the table, so the server is asked again before an insert. A
        // row stored meanwhile is then updated and not doubled.
        if (key <= 0) {
            const qint64 found = lookUpLesson(student, sinif, ch.day);
            if (found < 0) {
                ++out.failed;
                out.lastError = QStringLiteral("SQL bağlantı hatası (102)");
                continue;
            }
            key = found;
        }
        // A blank kind is not skipped: writing it is how a mark taken back in the list is also
        // cleared in the stored row.
        const QString kind = text(gecici, r, hourField).trimmed();
        QVariant cursorName;
        if (key > 0) {
            G.alanlar = {{QStringLiteral("adisoyadi"), text(gecici, r, u"adisoyadi").left(30)},
                         {QStringLiteral("no"), text(gecici, r, u"no").left(12)},
                         {QStringLiteral("smstel"), phone.left(15)},
                         {kindCol, kind},
                         {teacherCol, ch.teacherId},
                         {lessonCol, lesson}};
            // The cursor name is passed on only when the mirror holds this key and has been moved
            // to it. Otherwise it stays null, so the write is not tied to whichever row happens to
            // be current.
            const int m = rowWithKey(mirror, key);
            if (m >= 0) {
                mirror.setCurrent(m);
                cursorName = kCurDevam;
            }
        } else {
            // A new row also carries the class, the day and the student's key, the three values
            // lookUpLesson() searches by; an update leaves them as stored. Midnight of the day
            // lies inside the range of kDayCondition.
            G.alanlar = {{QStringLiteral("adisoyadi"), text(gecici, r, u"adisoyadi").left(30)},
                         {QStringLiteral("no"), text(gecici, r, u"no").left(12)},
                         {QStringLiteral("sinif"), sinif},
                         {QStringLiteral("derstar"), QDateTime(ch.day, QTime(0, 0))},
                         {QStringLiteral("sinif_id"), ch.sinifId},
                         {QStringLiteral("ogr_id"), student},
                         {QStringLiteral("smstel"), phone.left(15)},
                         {kindCol, kind},
                         {teacherCol, ch.teacherId},
                         {lessonCol, lesson}};
            // A mirror without columns has never been loaded, so there is nothing for the new row
            // to join.
            if (mirror.columnCount() > 0) cursorName = kCurDevam;
        }
        // sql_yaz() takes its fields and key from the globals, so alanlar and sql_yer must both be
        // set before the call; 0 stands for a new row. The result comes back in G.hata, where "0"
        // means success.
        G.sql_yer = key > 0 ? key : 0;
        opf::sql_yaz(G.sql_devam, cursorName, true);
        if (G.hata != u"0") {
            ++out.failed;
            out.lastError = G.hata;
            continue;
        }
        ++out.written;
        put(gecici, r, u"kaydet", 0);
        // Keeping the new key turns a later save of this row into an update. It has to be read
        // before the next insert replaces it.
        put(gecici, r, u"devam_id", key > 0 ? key : opf::lastInsertKey());
    }
    // Each write overwrites hata, so a good last row would hide an earlier failure; the outcome of
    // the whole call is put back here.
    G.hata = out.failed ? out.lastError : QStringLiteral("0");
    return out;
}

// An empty class name reads the whole day. The result goes to a local set first, so after a
// failure the caller's rows are unchanged and the return value is below 1.
int readLessonDay(const QDate& d, const QString& sinif, ResultSet& out)
{
    platform::Connection* c = opf::db();
    if (!c) return -1;
    platform::Params p = dayParams(d);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE (%2) AND %3").arg(c->dialect().quote(g().sql_devam), g().ak_kosul_c, kDayCondition);
    if (!sinif.isEmpty()) {
        sql += QStringLiteral(" AND sinif = :sinif");
        p.append({QStringLiteral("sinif"), platform::rtrim(sinif)});
    }
    sql += QStringLiteral(" ORDER BY rec_no");
    p.append(opf::globalParams());
    ResultSet fresh;
    const int rc = c->query(sql, p, fresh, platform::schema::find(g().sql_devam));
    if (rc >= 1) out = std::move(fresh);
    return rc;
}

// Makes one message for each row with at least one marked hour, ordered by class and then name.
// The first eight columns are the ones the message form shows by position, so their order matters.
ResultSet lessonSmsList(const ResultSet& rows, const QDate& d)
{
    QList<ColumnDef> cols{ColumnDef::logical(QStringLiteral("secim")),     ColumnDef::numeric(QStringLiteral("sira"), 4),
                          ColumnDef::text(QStringLiteral("nox"), 10),       ColumnDef::text(QStringLiteral("adisoyadix"), 25),
                          ColumnDef::text(QStringLiteral("sinifx"), 12),    ColumnDef::text(QStringLiteral("dv_2"), 20),
                          ColumnDef::text(QStringLiteral("smsid1x"), 30),   ColumnDef::text(QStringLiteral("sms"), 250)};
    // The source columns follow the eight own ones, so source column c lands at 8 + c. The
    // trailing x in nox, adisoyadix and sinifx keeps those names apart from the source's no,
    // adisoyadi and sinif.
    const int first = int(cols.size());
    cols << rows.columns();
    cols << ColumnDef::numeric(QStringLiteral("dbfyer"), 5) << ColumnDef::numeric(QStringLiteral("sqlyer"), 6)
         << ColumnDef::numeric(QStringLiteral("dv_1"), 1) << ColumnDef::text(QStringLiteral("ogrtel2"), 15)
         << ColumnDef::text(QStringLiteral("annetel2"), 15) << ColumnDef::text(QStringLiteral("babatel2"), 15)
         << ColumnDef::text(QStringLiteral("akratel2"), 15);
    ResultSet rs(cols);
    const QCollator& coll = platform::turkishCollator();
    // Sorts a copy of the row numbers; the source set keeps its own order.
    std::vector<int> order = rows.view();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int c = coll.compare(platform::rtrim(text(rows, a, u"sinif")), platform::rtrim(text(rows, b, u"sinif")));
        if (c == 0) c = coll.compare(platform::rtrim(text(rows, a, u"adisoyadi")), platform::rtrim(text(rows, b, u"adisoyadi")));
        return c < 0;
    });
    const int hours = maxHour();
    int n = 0;
    for (int s : order) {
        QStringList parts;
        // Each marked hour adds its start time and lesson: a mark in hour 2, starting 09:30 with
        // Fizik, adds "09:30 Fizik". Two such hours are joined by a comma and give "Toplam 2
        // ders". Rows without a mark produce no message and use up no number.
        for (int h = 1; h <= hours; ++h)
            if (!text(rows, s, col("dev", h)).trimmed().isEmpty())
                parts << startTime(h) + QStringLiteral(" ") + text(rows, s, col("ders", h)).trimmed();
        if (parts.isEmpty()) continue;
        // Cut to 250 characters, the width of the sms column, so with a long list of lessons it is
        // the closing words that are lost.
        const QString message = (QStringLiteral("Sayın Velimiz, Ögrencimiz ") + platform::rtrim(text(rows, s, u"adisoyadi")) +
                                 QStringLiteral(" ") + platform::dateText(d) + QStringLiteral(" tarihinde ") +
                                 parts.join(u',') + QStringLiteral(" dersine gelmemistir. Bilgilerinize.."))
                                    .left(250);
        const int r = rs.appendRow();
        ++n;
        for (int c = 0; c < rows.columnCount(); ++c) rs.setValue(r, first + c, rows.value(s, c));
        put(rs, r, u"secim", true);
        put(rs, r, u"sira", n);
        put(rs, r, u"nox", text(rows, s, u"no").left(10));
        put(rs, r, u"adisoyadix", text(rows, s, u"adisoyadi").left(25));
        put(rs, r, u"sinifx", text(rows, s, u"sinif").left(12));
        put(rs, r, u"dv_2", QStringLiteral("Toplam %1 ders").arg(parts.size()));
        put(rs, r, u"smsid1x", text(rows, s, u"smsid1").left(30));
        put(rs, r, u"sms", message);
        put(rs, r, u"dbfyer", n);
        put(rs, r, u"sqlyer", number(rows, s, u"rec_no"));
        put(rs, r, u"dv_1", 0);
        // Left blank here; the message form calls fillPhones() before it prints.
        for (const char16_t* p : {u"ogrtel2", u"annetel2", u"babatel2", u"akratel2"}) put(rs, r, p, QString());
    }
    rs.goFirst();
    return rs;
}

// ---- Reports -------------------------------------------------------------------------------

bool readLessonReport(LessonReportData& data)
{
    // Loads the register and the whole season once. Dates, class and lesson are applied later by
    // lessonReportList(), so another filter needs no new query. False means one of the reads
    // failed, and data is then unchanged.
    const QString students = QStringLiteral("cur_ogr");
    if (opf::sql_oku(QStringLiteral("rec_no, no, adisoyadi, sinif"), g().sql_ogrenci, students, QString(), {g().ak_kosul_c}) < 1)
        return false;
    platform::Connection* c = opf::db();
    if (!c) return false;
    // The date comes as the driver gives it (a text on the embedded database): read as a
    // date column it would be parsed a row at a time, which costs as much as the rest.
    QStringList fields{QStringLiteral("rec_no"), QStringLiteral("derstar AS derstar_t"), QStringLiteral("sinif"),
                       QStringLiteral("ogr_id")};
    for (int h = 1; h <= kHours; ++h) fields << col("dev", h) << col("ders", h);
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2 WHERE (%3)").arg(fields.join(u','), c->dialect().quote(g().sql_devam), g().ak_kosul_c);
    ResultSet season;
    if (c->query(sql, opf::globalParams(), season, platform::schema::find(g().sql_devam)) < 1) return false;
    prepareLessonReport(data, std::move(season), platform::cursor(students));
    return true;
}

// Reduces the season to rows that have a mark and a known student, and prepares the class and
// lesson lists. Students are numbered from 0 in the order of the register's view; that number
// indexes no, name, cls and nameRank alike.
void prepareLessonReport(LessonReportData& data, ResultSet season, const ResultSet& students)
{
    data = LessonReportData{};
    QHash<qint64, int> studentOf;
    for (int r : students.view()) {
        studentOf.insert(number(students, r, u"rec_no"), int(data.no.size()));
        data.no << text(students, r, u"no");
        data.name << text(students, r, u"adisoyadi");
        data.cls << platform::rtrim(text(students, r, u"sinif"));
    }
    const QCollator& coll = platform::turkishCollator();
    std::vector<int> byName(size_t(data.name.size()));
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = int(i);
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) { return coll.compare(data.name[a], data.name[b]) < 0; });
    // Turns the sorted order into a rank per student. For Veli, Ali, Can the order is 1, 2, 0 and
    // the ranks become 2, 0, 1. Report lines can then be sorted by comparing integers, without
    // collating names again.
    data.nameRank.assign(byName.size(), 0);
    for (size_t i = 0; i < byName.size(); ++i) data.nameRank[size_t(byName[i])] = int(i);

    // Index 0 is unused so that the hour serves as the index; a negative entry marks a column the
    // season lacks.
    int sDev[kHours + 1], sDers[kHours + 1];
    for (int h = 1; h <= kHours; ++h) {
        sDev[h] = season.columnIndex(col("dev", h));
        sDers[h] = season.columnIndex(col("ders", h));
    }
    const int sSinif = season.columnIndex(u"sinif"), sOgr = season.columnIndex(u"ogr_id");
    // Holds a student number for each raw row, removed ones included, with -1 for rows outside the
    // report. It is shared because both data and the filter set below keep it after this function
    // ends.
    auto student = std::make_shared<std::vector<int>>(size_t(season.rowCount()), -1);
    // The rows are read a column at a time: first those with a mark in any hour, ...
    std::vector<int> pending, marked;
    for (int r = 0; r < season.rowCount(); ++r)
        if (!season.isRemoved(r)) pending.push_back(r);
    // Each pass looks only at rows that had no mark in the hours before, so a row marked in hour 1
    // is not read again. The loop ends early once no rows are left.
    for (int h = 1; h <= kHours && !pending.empty(); ++h) {
        if (sDev[h] < 0) continue;
        const ResultSet::TextRun run = season.textRun(sDev[h], pending);
        std::vector<int> still;
        for (std::size_t i = 0; i < pending.size(); ++i)
            (!run.nulls[i] && !run[i].trimmed().isEmpty() ? marked : still).push_back(pending[i]);
        pending = std::move(still);
    }
    // Rows were collected hour by hour: row 7 marked in hour 1 comes before row 2 marked in hour
    // 3. Sorting restores the row order.
    std::sort(marked.begin(), marked.end());
    // ... of them those of a student in the register, ...
    std::vector<int> kept;
    if (sOgr >= 0) {
        const std::vector<std::int64_t> ids = season.numbers(sOgr, marked);
        for (std::size_t i = 0; i < marked.size(); ++i) {
            // numbers() gives values scaled by Decimal::kOne, so the division yields the plain key
            // that studentOf was filled with.
            const auto it = studentOf.constFind(ids[i] / platform::Decimal::kOne);
            if (it == studentOf.constEnd()) continue;
            (*student)[size_t(marked[i])] = *it;
            kept.push_back(marked[i]);
        }
    } else if (const auto it = studentOf.constFind(0); it != studentOf.constEnd()) {
        // Without an ogr_id column the key counts as 0, so the rows are kept only if the register
        // has a student with key 0.
        for (int r : marked) (*student)[size_t(r)] = *it;
        kept = marked;
    }
    // ... and their classes and lessons.
    QSet<QString> classes, lessons;
    // Neighbouring rows often repeat a value, and comparing with the last one saves a string and a
    // hash lookup. The check for an empty set is needed because last starts out empty, and a first
    // value that is empty would otherwise be dropped.
    auto insert = [](QSet<QString>& set, QString& last, QStringView v) {
        if (!set.isEmpty() && v == last) return;
        last = v.toString();
        set.insert(last);
    };
    QString lastClass, lastLesson;
    if (sSinif >= 0) {
        const ResultSet::TextRun run = season.textRun(sSinif, kept);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            QStringView v = run.nulls[i] ? QStringView() : run[i];
            while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
            insert(classes, lastClass, v);
        }
    } else if (!kept.empty()) {
        // Rows without a class column count as one class with an empty name.
        classes.insert(QString());
    }
    // Lessons are taken from all hours of the kept rows, also from hours that carry no mark. Blank
    // ones are left out.
    for (int h = 1; h <= kHours; ++h) {
        if (sDers[h] < 0) continue;
        const ResultSet::TextRun run = season.textRun(sDers[h], kept);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (run.nulls[i]) continue;
            const QStringView l = run[i].trimmed();
            if (!l.isEmpty()) insert(lessons, lastLesson, l);
        }
    }
    // The lambda holds its own reference to the vector, so moving student into data below does not
    // affect it. From here on view() yields only rows with a student number of 0 or more, which is
    // why lessonReportList() can index nameRank without a check.
    season.setFilter([student](const ResultSet&, int row) { return (*student)[size_t(row)] >= 0; });
    auto sorted = [&](const QSet<QString>& s) {
        QStringList l(s.begin(), s.end());
        std::sort(l.begin(), l.end(), [&](const QString& a, const QString& b) { return coll.compare(a, b) < 0; });
        return l;
    };
    data.classes = sorted(classes);
    data.lessons = sorted(lessons);
    data.student = std::move(student);
    data.rows = std::move(season);
}

// Filters and sorts light line records first, then fills the table column by column. Both dates
// are inclusive, and an invalid date sets no limit.
ResultSet lessonReportList(const LessonReportData& data, const LessonFilter& f)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sira"), 5),     ColumnDef::date(QStringLiteral("derstar")),
                          ColumnDef::text(QStringLiteral("no"), 10),          ColumnDef::text(QStringLiteral("adisoyadi"), 30),
                          ColumnDef::text(QStringLiteral("sinif"), 15),       ColumnDef::text(QStringLiteral("secmeli"), 15)};
    for (int h = 1; h <= 15; ++h) cols << ColumnDef::text(col("dev", h), 10);
    for (int h = 1; h <= 15; ++h) cols << ColumnDef::text(col("ders", h), 10);
    for (int k = 1; k <= 6; ++k) cols << ColumnDef::numeric(col("maz", k), 4);
    cols << ColumnDef::numeric(QStringLiteral("ogr_id"), 10);
    ResultSet out(cols);
    const ResultSet& rows = data.rows;
    // Data that has not been prepared gives a list with its columns but no rows.
    if (!data.student || rows.columnCount() == 0) return out;
    const QString cls = f.sinif.trimmed(), lesson = platform::rtrim(f.lesson);
    int dev[kHours + 1], ders[kHours + 1];
    for (int h = 1; h <= kHours; ++h) {
        dev[h] = rows.columnIndex(col("dev", h));
        ders[h] = rows.columnIndex(col("ders", h));
    }
    // readLessonReport() selects the date under the name derstar_t; a season from elsewhere may
    // still have derstar.
    const int cDate = rows.hasColumn(u"derstar_t") ? rows.columnIndex(u"derstar_t") : rows.columnIndex(u"derstar");
    const int cSinif = rows.columnIndex(u"sinif"), cOgr = rows.columnIndex(u"ogr_id");
    struct Line {
        int row;
        qint64 day;
        int rank;
    };
    std::vector<Line> lines;
    for (int r : rows.view()) {
        const QDate d = cellDate(rows, r, cDate);
        // As soon as either limit is set, a row without a readable date is left out.
        if (f.from.isValid() && (!d.isValid() || d < f.from)) continue;
        if (f.to.isValid() && (!d.isValid() || d > f.to)) continue;
        if (!cls.isEmpty()) {
            // The filter compares the class stored with the row, not the student's present class,
            // so marks from before a change of class are found under the old one.
            const QString rowClass = cSinif >= 0 && !rows.isNull(r, cSinif) ? platform::rtrim(rows.text(r, cSinif)) : QString();
            if (rowClass != cls) continue;
        }
        if (!lesson.isEmpty()) {
            bool has = false;
            // One hour with the lesson is enough, with or without a mark there. The row is then
            // listed whole, including its other hours.
            for (int h = 1; h <= kHours && !has; ++h)
                has = ders[h] >= 0 && !rows.isNull(r, ders[h]) && platform::rtrim(rows.text(r, ders[h])) == lesson;
            if (!has) continue;
        }
        // A row without a date gets day 0, which sorts before real dates and leaves its date cell
        // empty further down.
        lines.push_back({r, d.isValid() ? d.toJulianDay() : 0, data.nameRank[size_t((*data.student)[size_t(r)])]});
    }
    // Ranks differ between students, so lines equal on both keys are the same student on the same
    // day, and the stable sort keeps them in row order.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        if (f.byName) return a.rank != b.rank ? a.rank < b.rank : a.day < b.day;
        return a.day != b.day ? a.day < b.day : a.rank < b.rank;
    });
    // The lines are written a column at a time.
    const auto count = lines.size();
    out.reserve(int(count));
    out.appendRows(int(count));
    // For line i, to holds the row in the new list and from the row in the season; the column
    // calls below take one or the other.
    std::vector<int> to(count), from(count);
    std::vector<QString> no(count), name(count), present(count);
    for (std::size_t i = 0; i < count; ++i) {
        to[i] = int(i);
        from[i] = lines[i].row;
        const int s = (*data.student)[size_t(lines[i].row)];
        no[i] = data.no[s];
        name[i] = data.name[s];
        present[i] = data.cls[s];
    }
    std::vector<std::int64_t> raw(count);
    for (std::size_t i = 0; i < count; ++i) raw[i] = std::int64_t(i + 1) * platform::Decimal::kOne;
    out.setNumbers(0, to, raw);
    for (std::size_t i = 0; i < count; ++i)
        if (lines[i].day) out.setValue(int(i), 1, QDate::fromJulianDay(lines[i].day));
    out.setTexts(2, to, std::span<const QString>(no));
    out.setTexts(3, to, std::span<const QString>(name));
    out.setTexts(4, to, std::span<const QString>(present));
    if (cSinif >= 0) {  // the row's class where it is not the student's present one
        const ResultSet::TextRun run = rows.textRun(cSinif, from);
        std::vector<int> at;
        std::vector<QStringView> other;
        for (std::size_t i = 0; i < count; ++i) {
            QStringView v = run.nulls[i] ? QStringView() : run[i];
            while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
            // For a row stored under 9-A whose student is now in 10-A, sinif shows 10-A and
            // secmeli shows 9-A. When they agree, secmeli is left unset.
            if (v != present[i]) {
                at.push_back(int(i));
                other.push_back(v);
            }
        }
        out.setTexts(5, at, std::span<const QStringView>(other));
    }
    // Only the first column of each group is looked up. The rest is reached by adding to it, so
    // dev, ders and maz must each stay in one unbroken run, with ogr_id directly after maz6.
    const int oDev = out.columnIndex(u"dev1"), oDers = out.columnIndex(u"ders1"), oMaz = out.columnIndex(u"maz1");
    // Seven zeroed slots per line, so kinds 1 to 6 index directly. Slot 0 can be counted into but
    // is not written out. kindIndex() must stay within 0 to 6.
    std::vector<std::array<std::int64_t, 7>> maz(count);
    std::vector<std::pair<QString, int>> kinds;  // the kinds met so far and their counts' places
    // The same few marks recur throughout a season, so each distinct text goes through kindIndex()
    // once and is then found by a short scan.
    auto kindOf = [&kinds](QStringView mark) {
        for (const auto& [k, i] : kinds)
            if (k == mark) return i;
        kinds.emplace_back(mark.toString(), kindIndex(mark.toString()));
        return kinds.back().second;
    };
    for (int h = 1; h <= kReportHours; ++h) {
        if (dev[h] < 0) continue;
        const ResultSet::TextRun marks = rows.textRun(dev[h], from);
        std::vector<int> at;
        std::vector<QStringView> kind;
        for (std::size_t i = 0; i < count; ++i) {
            if (marks.nulls[i] || marks[i].trimmed().isEmpty()) continue;
            at.push_back(int(i));
            kind.push_back(marks[i]);
            ++maz[i][size_t(kindOf(marks[i]))];
        }
        out.setTexts(oDev + h - 1, at, std::span<const QStringView>(kind));
        // Lessons are fetched only for lines marked in this hour, so an hour without a mark shows
        // no lesson in the list.
        if (ders[h] < 0 || at.empty()) continue;
        std::vector<int> marked;
        // at holds list rows, so from translates them back to season rows for the read.
        for (int i : at) marked.push_back(from[size_t(i)]);
        const ResultSet::TextRun lesson = rows.textRun(ders[h], marked);
        std::vector<int> withLesson;
        std::vector<QStringView> cut;
        for (std::size_t i = 0; i < at.size(); ++i) {
            if (lesson.nulls[i]) continue;
            withLesson.push_back(at[i]);
            // Ten characters is the width of the list's ders columns. The views own no text, so
            // they are written before the run they point into goes away.
            cut.push_back(lesson[i].left(10));
        }
        out.setTexts(oDers + h - 1, withLesson, std::span<const QStringView>(cut));
    }
    for (int k = 1; k <= 6; ++k) {
        for (std::size_t i = 0; i < count; ++i) raw[i] = maz[i][size_t(k)] * platform::Decimal::kOne;
        out.setNumbers(oMaz + k - 1, to, raw);
    }
    if (cOgr >= 0) {
        raw = rows.numbers(cOgr, from);
        // Dividing and multiplying by kOne drops a fraction, so the key stays scaled but whole.
        for (std::int64_t& v : raw) v = v / platform::Decimal::kOne * platform::Decimal::kOne;
    } else {
        std::fill(raw.begin(), raw.end(), 0);
    }
    out.setNumbers(oMaz + 6, to, raw);
    out.goFirst();
    return out;
}

// Adds up the six counts over all list lines of a student: lines with maz1 of 2 and 3 give 5. The
// first line met supplies number, name and class.
ResultSet lessonReportCounts(const ResultSet& list)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("SIRA"), 5), ColumnDef::text(QStringLiteral("no"), 10),
                          ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15)};
    for (int k = 1; k <= 6; ++k) cols << ColumnDef::numeric(col("maz", k), 6);
    cols << ColumnDef::numeric(QStringLiteral("ogr_id"), 10);
    // The list's number, name and class are the register's, one set a student.
    struct Line {
        int row = 0;
        qint64 id = 0;
        qint64 maz[7] = {0, 0, 0, 0, 0, 0, 0};
    };
    std::vector<Line> lines;
    // Maps a student's key to a position in lines. It is valid only until the sort below, which
    // comes after all counting is done.
    QHash<qint64, int> at;
    const int cId = list.columnIndex(u"ogr_id"), cMaz = list.columnIndex(u"maz1"), cName = list.columnIndex(u"adisoyadi");
    for (int r : list.view()) {
        const qint64 id = list.isNull(r, cId) ? 0 : list.number(r, cId).wholePart();
        auto it = at.find(id);
        if (it == at.end()) {
            it = at.insert(id, int(lines.size()));
            lines.push_back({r, id, {}});
        }
        // The reference is taken after the push_back, which may move the vector's elements. It is
        // used only within this pass.
        Line& l = lines[size_t(*it)];
        for (int k = 1; k <= 6; ++k)
            if (!list.isNull(r, cMaz + k - 1)) l.maz[k] += list.number(r, cMaz + k - 1).wholePart();
    }
    const QCollator& coll = platform::turkishCollator();
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const Line& a, const Line& b) { return coll.compare(list.text(a.row, cName), list.text(b.row, cName)) < 0; });
    ResultSet rs(cols);
    int n = 0;
    for (const Line& l : lines) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, ++n);
        rs.setValue(r, 1, text(list, l.row, u"no"));
        rs.setValue(r, 2, text(list, l.row, u"adisoyadi"));
        rs.setValue(r, 3, text(list, l.row, u"sinif"));
        // Columns 0 to 3 hold the running number and the three texts, so kind k goes to 3 + k, and
        // ogr_id follows at 10.
        for (int k = 1; k <= 6; ++k) rs.setValue(r, 3 + k, qlonglong(l.maz[k]));
        rs.setValue(r, 10, qlonglong(l.id));
    }
    rs.goFirst();
    return rs;
}

// ---- One student's editor ------------------------------------------------------------------

bool saveEditorRow(ResultSet& rows, int row, const QStringList& kinds)
{
    auto& G = g();
    const qint64 key = number(rows, row, u"rec_no");
    // A row without a key is refused: sql_yer 0 is how saveLesson() asks for a new row, and this
    // editor only changes stored ones.
    if (row < 0 || key <= 0) return false;
    const int hours = maxHour();
    G.alanlar = {{QStringLiteral("no"), G.ak_ono.toString()},
                 {QStringLiteral("sinif"), G.ak_osin.toString().left(15)},
                 {QStringLiteral("adisoyadi"), G.ak_oad.toString().left(30)}};
    // Hours beyond the given kinds are written blank: with 8 configured hours and 6 kinds, dev7
    // and dev8 are cleared. Surplus kinds are ignored. The lesson and teacher columns are not
    // among the fields.
    for (int h = 1; h <= hours; ++h) G.alanlar.append({col("dev", h), h <= kinds.size() ? kinds[h - 1] : QString()});
    // A copy, because alanlar is shared with the write call and the same values are needed
    // afterwards for the local row.
    const auto values = G.alanlar;
    G.sql_yer = key;
    // No cursor is named here; the caller's row is brought up to date below, and only after the
    // write has succeeded.
    opf::sql_yaz(G.sql_devam, QVariant(), true);
    if (G.hata != u"0") return false;
    for (const auto& [name, value] : values) put(rows, row, name, value);
    return true;
}

// ---- The teacher's day ---------------------------------------------------------------------

int readTeacherDay(qint64 teacherId, int weekday)
{
    // Leaves one teacher's timetable rows for the weekday in cur_dersprog and returns the status
    // of sql_oku(); saving the rows elsewhere is up to the caller.
    return opf::sql_oku(QString(), g().sql_dersprog, QStringLiteral("cur_dersprog"), QStringLiteral("rec_no"),
                        {g().ak_kosul_c, QStringLiteral("ogret_id = :ogret_id"), QStringLiteral("dersgun = :dersgun")},
                        {{QStringLiteral("ogret_id"), teacherId}, {QStringLiteral("dersgun"), weekday}});
}

QList<HourLine> teacherHours(const ResultSet& rows, int count)
{
    QList<HourLine> lines(count + 1);
    for (int r : rows.view()) {
        const qint64 dayNo = number(rows, r, u"dersgun"), hour = number(rows, r, u"saat2");
        if (dayNo <= 0 || hour <= 0 || hour > count) continue;
        HourLine& l = lines[int(hour)];
        l.enabled = true;
        const QString cls = platform::rtrim(text(rows, r, u"sinifadi")), lesson = platform::rtrim(text(rows, r, u"dersadi"));
        // Two rows for the same hour are joined in the caption, as in "9-A  Fizik  9-B  Fizik".
        // The class, the lesson and their ids below keep the values of the last row only.
        l.caption += (l.caption.isEmpty() ? QString() : QStringLiteral("  ")) + cls + QStringLiteral("  ") + lesson;
        l.sinif = cls;
        l.sinifId = number(rows, r, u"sinif_id");
        l.lesson = lesson;
        l.lessonId = int(number(rows, r, u"ders_id"));
    }
    return lines;
}

}  // namespace attendance
