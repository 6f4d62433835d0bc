// The daily attendance table: reads, the overview's lists, the entry's save pass, the SMS
// list and the season reports.

#include "attendance/attendance.h"

#include "core/attendance_kinds.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QHash>
#include <QMap>
#include <array>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace attendance {

namespace {
// The function object is a local static, built on first use, and it comes back by reference, so
// setTodaySource() writes the same object that today() reads.
std::function<QDate()>& todaySource()
{
    static std::function<QDate()> source;
    return source;
}
}  // namespace

// An installed source wins over the system clock; passing an empty function to setTodaySource()
// brings the system date back.
QDate today() { return todaySource() ? todaySource()() : QDate::currentDate(); }
void setTodaySource(std::function<QDate()> source) { todaySource() = std::move(source); }

// A column the set lacks, a negative row and a null all give an empty string, so callers can read
// sets of different shapes. The upper bound of the row is not checked here; the caller passes a
// row below rowCount().
QString text(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || rs.isNull(row, c)) return {};
    const auto t = rs.column(c).type;
    if (t == platform::ColumnType::Text || t == platform::ColumnType::Memo) return rs.text(row, c);
    return rs.value(row, c).toString();
}

// Text columns are trimmed and parsed, so " 12 " gives 12 and "12a" gives 0; numeric columns lose
// their fraction. A result of 0 can therefore also mean a missing column, a null or unreadable
// text, and callers use it as "no record".
qint64 number(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || rs.isNull(row, c)) return 0;
    const auto t = rs.column(c).type;
    if (t == platform::ColumnType::Text || t == platform::ColumnType::Memo) return rs.text(row, c).trimmed().toLongLong();
    return rs.number(row, c).wholePart();
}

// Gives the calendar day whether the column holds a date, a date-time or some other type. An
// invalid QDate stands for a missing column, a null or a value that does not convert, and the
// reports skip such rows by testing isValid().
QDate day(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || rs.isNull(row, c)) return {};
    switch (rs.column(c).type) {
    case platform::ColumnType::Date: return rs.date(row, c);
    case platform::ColumnType::DateTime: return rs.dateTime(row, c).date();
    default: {
        const QVariant v = rs.value(row, c);
        // The date-time conversion is tried first so that a value with a time part still yields
        // its day; the plain date conversion is the fallback.
        QDateTime dt = v.toDateTime();
        if (dt.isValid()) return dt.date();
        return v.toDate();
    }
    }
}

// A column the set does not have is passed over silently, which lets the same filling code serve
// sets with different columns.
void put(ResultSet& rs, int row, QStringView column, const QVariant& value)
{
    const int c = rs.columnIndex(column);
    if (c >= 0) rs.setValue(row, c, value);
}

// Kinds count from 1 while the list counts from 0, so kind 1 is d[0]. A number outside the list
// gives an empty caption instead of an index error.
QString kindCaption(int k)
{
    const QStringList& d = g().devamsiz;
    return k >= 1 && k <= d.size() ? d[k - 1] : QString();
}

// Seven variables, dvad1 to dvad7, are handed out however many kinds are configured; those past
// the end of the list carry an empty caption.
QList<QPair<QString, QVariant>> layoutVariables()
{
    QList<QPair<QString, QVariant>> v;
    for (int k = 1; k <= 7; ++k) v.append({QStringLiteral("dvad%1").arg(k), kindCaption(k)});
    return v;
}

int kindIndex(const QString& mark)
{
    // One rule for every attendance count, the register's included.
    return core::attendanceCount(mark);
}

namespace {

// Numeric value of a kind code text ("1".."5", " ", ...), as the screens take it.
int codeValue(const QString& code)
{
    // Blank or non-numeric codes become 0, the value the callers treat as "no absence": " 3 "
    // gives 3, " " gives 0.
    bool ok = false;
    const int v = code.trimmed().toInt(&ok);
    return ok ? v : 0;
}

// The day is a half-open range, because derstar can carry a time: for 5 March, gun is 5 March and
// gun2 is 6 March, so a row stamped 14:30 on the 5th still matches.
platform::Params dayParams(const QDate& d)
{
    return {{QStringLiteral("gun"), d}, {QStringLiteral("gun2"), d.addDays(1)}};
}

// The placeholder names must stay the same as the ones dayParams() binds; the day read and
// lookUpDaily() both pair the two.
const QString kDayCondition = QStringLiteral("derstar >= :gun AND derstar < :gun2");

// Adds ogr_id (= rec_ogr) to a set of daily rows.
void addOgrId(ResultSet& rs)
{
    // The new column goes last, so the old columns keep their positions and ogr_id sits at index
    // rs.columnCount(). A set that already has the column is left as it is.
    QList<ColumnDef> cols = rs.columns();
    if (rs.hasColumn(u"ogr_id")) return;
    ResultSet out(cols << ColumnDef::numeric(QStringLiteral("ogr_id"), 10));
    const int from = rs.columnIndex(u"rec_ogr");
    for (int r = 0; r < rs.rowCount(); ++r) {
        // The set is rebuilt row by row, so rows marked as removed are dropped and row numbers
        // taken before the call are no longer valid.
        if (rs.isRemoved(r)) continue;
        const int to = out.appendRow();
        for (int c = 0; c < rs.columnCount(); ++c) out.setValue(to, c, rs.value(r, c));
        if (from >= 0) out.setValue(to, rs.columnCount(), rs.value(r, from));
    }
    out.goFirst();
    // The result is moved into the same object, so a reference the caller got from
    // platform::cursor() now shows the extended rows.
    rs = std::move(out);
}

// The order is made active before the move to the first row, so the current row is picked with the
// order in force.
void byName(ResultSet& rs, const QStringList& columns)
{
    rs.defineOrder(QStringLiteral("o"), columns);
    rs.setOrder(QStringLiteral("o"));
    rs.goFirst();
}

// The rows of `rs` in the order the collator gives for (k1, k2) texts.
std::vector<int> sortedRows(const ResultSet& rs, const std::vector<int>& rows, QStringView k1, QStringView k2 = {})
{
    // Only row numbers are sorted; the set itself is untouched. Trailing spaces are cut so that
    // padded and unpadded names compare equal, and the Turkish collator places letters that a code
    // point comparison would misplace.
    const QCollator& col = platform::turkishCollator();
    std::vector<int> out = rows;
    // The second key counts only when the first ties and a second column was given. Rows equal on
    // both keep their incoming order because the sort is stable.
    std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
        int c = col.compare(platform::rtrim(text(rs, a, k1)), platform::rtrim(text(rs, b, k1)));
        if (c == 0 && !k2.isEmpty()) c = col.compare(platform::rtrim(text(rs, a, k2)), platform::rtrim(text(rs, b, k2)));
        return c < 0;
    });
    return out;
}

// The values are row numbers for text(), number() and put(), not positions in the view.
std::vector<int> viewRows(const ResultSet& rs) { return rs.view(); }

}  // namespace

// ---- Reads ---------------------------------------------------------------------------------

int readStudents(bool wide, const QString& condition)
{
    // rec_no and the four phone columns are what fillPhones() needs later, so they belong in the
    // narrow read too.
    QString fields = QStringLiteral("rec_no, no, adisoyadi, sinif, kes_sil_ad, ogrtel2, akratel2, annetel2, babatel2");
    if (wide) fields += QStringLiteral(", sinif2, sinif3, sinif4, sinif5");
    // A condition passed by the caller replaces the two standard ones; it is not added to them.
    const int rc = opf::sql_oku(fields, g().sql_ogrenci, kCurOgrenci, QStringLiteral("adisoyadi"),
                                condition.isEmpty() ? QStringList{g().ak_kosul_a_s, g().ak_kosul_o} : QStringList{condition});
    if (rc >= 1) byName(platform::cursor(kCurOgrenci), {QStringLiteral("adisoyadi")});
    return rc;
}

int readDayRows(const QDate& d)
{
    ResultSet& out = platform::cursor(kDevsil);
    // An invalid date is caught before dayParams() would bind it to the query.
    if (!d.isValid()) {
        // No date: no row can match; the set keeps the table's shape.
        if (const platform::schema::Table* t = platform::schema::find(g().sql_devam7)) {
            // The columns come from the schema and ogr_id is added as after a real read, so code
            // that looks columns up by name works on the empty set as well.
            QList<ColumnDef> cols;
            for (const auto& c : t->columns) cols << platform::schema::localColumn(c);
            out.setColumns(cols);
            addOgrId(out);
        }
        // 1 is reported as for a successful read, since having no rows is not an error here.
        return 1;
    }
    // Reading in rec_no order matters: entryList() and saveDaily() both take a student's first row
    // of the day, so the two agree on which row is shown and which is updated.
    const int rc = opf::sql_oku(QString(), g().sql_devam7, kDevsil, QStringLiteral("rec_no"),
                                {g().ak_kosul_c, g().ak_kosul_o, kDayCondition}, dayParams(d));
    if (rc >= 1) addOgrId(out);
    return rc;
}

int readSeasonRows()
{
    // No ogr_id is added here. The season reports match on rec_ogr, and studentRows() adds the
    // column to its own result.
    return opf::sql_oku(QString(), g().sql_devam7, kCurDev7, QStringLiteral("rec_no"), {g().ak_kosul_c, g().ak_kosul_o});
}

int readStudentRows(qint64 recOgr)
{
    // Fills the same cursor as readDayRows(), so the day's rows are gone afterwards. The only
    // condition is the student; the standard conditions of the other reads are not applied.
    const int rc = opf::sql_oku(QString(), g().sql_devam7, kDevsil, QStringLiteral("rec_no"),
                                {QStringLiteral("rec_ogr = :rec_ogr")}, {{QStringLiteral("rec_ogr"), recOgr}});
    if (rc >= 1) addOgrId(platform::cursor(kDevsil));
    return rc;
}

// ---- Overview, entry, SMS list -------------------------------------------------------------

ResultSet classList(const ResultSet& students)
{
    // Classes are collected in the order met and counted by their exact text, then sorted with the
    // Turkish collator. The dev1 to dev5 counts start at 0 and are filled by recount().
    QMap<QString, int> counts;
    QStringList order;
    for (int r : viewRows(students)) {
        const QString s = text(students, r, u"sinif");
        // The test has to come before the increment, because counts[s] inserts the key and the
        // class would then never reach the order list.
        if (!counts.contains(s)) order << s;
        ++counts[s];
    }
    const QCollator& col = platform::turkishCollator();
    std::stable_sort(order.begin(), order.end(), [&](const QString& a, const QString& b) { return col.compare(a, b) < 0; });
    ResultSet rs({ColumnDef::numeric(QStringLiteral("sira"), 3), ColumnDef::text(QStringLiteral("sinif"), 15),
                  ColumnDef::numeric(QStringLiteral("mevcut"), 5), ColumnDef::numeric(QStringLiteral("dev1"), 3),
                  ColumnDef::numeric(QStringLiteral("dev2"), 3), ColumnDef::numeric(QStringLiteral("dev3"), 3),
                  ColumnDef::numeric(QStringLiteral("dev4"), 3), ColumnDef::numeric(QStringLiteral("dev5"), 3)});
    for (int i = 0; i < order.size(); ++i) {
        const int r = rs.appendRow();
        // Cells are set by position: 0 sira, 1 sinif, 2 mevcut, 3 to 7 dev1 to dev5. A change in
        // the column list above must be carried over here.
        rs.setValue(r, 0, i + 1);
        rs.setValue(r, 1, order[i]);
        rs.setValue(r, 2, counts[order[i]]);
        for (int k = 3; k < 8; ++k) rs.setValue(r, k, 0);
    }
    rs.goFirst();
    return rs;
}

void recount(ResultSet& classes, const ResultSet& devsil)
{
    // The counts are cleared before the rows are added up, so the function can be called again
    // after each save without doubling them.
    QHash<QString, int> rowOf;
    for (int r = 0; r < classes.rowCount(); ++r) {
        rowOf.insert(text(classes, r, u"sinif"), r);
        for (int k = 1; k <= 5; ++k) put(classes, r, QStringLiteral("dev%1").arg(k), 0);
    }
    for (int r : viewRows(devsil)) {
        const int kind = codeValue(text(devsil, r, u"dv_1"));
        // The class list has columns for kinds 1 to 5 only; blank codes and higher kinds are left
        // out.
        if (kind < 1 || kind > 5) continue;
        // A row whose class text is not in the list is skipped. Otherwise a row with code "2"
        // raises dev2 of its class by one.
        const auto it = rowOf.constFind(text(devsil, r, u"sinif"));
        if (it == rowOf.constEnd()) continue;
        const QString col = QStringLiteral("dev%1").arg(kind);
        put(classes, *it, col, number(classes, *it, col) + 1);
    }
}

ResultSet entryList(const ResultSet& students, const QString& aktifsinif, const ResultSet& devsil)
{
    ResultSet rs({ColumnDef::numeric(QStringLiteral("sira"), 4), ColumnDef::text(QStringLiteral("no"), 12),
                  ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                  ColumnDef::logical(QStringLiteral("dev1")), ColumnDef::logical(QStringLiteral("dev2")),
                  ColumnDef::logical(QStringLiteral("dev3")), ColumnDef::logical(QStringLiteral("dev4")),
                  ColumnDef::logical(QStringLiteral("dev5")), ColumnDef::numeric(QStringLiteral("rec_no"), 10)});
    // "Tümü" stands for all classes; any other value must equal the class text exactly.
    const bool all = aktifsinif == u"Tümü";
    std::vector<int> picked;
    for (int r : viewRows(students))
        if (all || text(students, r, u"sinif") == aktifsinif) picked.push_back(r);
    // Only a student's first row of the day counts, the same choice saveDaily() makes, so the
    // ticks shown belong to the row that a save will update.
    QHash<qint64, int> firstKind;
    for (int r : viewRows(devsil)) {
        const qint64 id = number(devsil, r, u"ogr_id");
        if (!firstKind.contains(id)) firstKind.insert(id, codeValue(text(devsil, r, u"dv_1")));
    }
    int n = 0;
    for (int s : sortedRows(students, picked, u"adisoyadi")) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, ++n);
        rs.setValue(r, 1, text(students, s, u"no"));
        rs.setValue(r, 2, text(students, s, u"adisoyadi"));
        rs.setValue(r, 3, text(students, s, u"sinif"));
        const qint64 id = number(students, s, u"rec_no");
        const int kind = firstKind.value(id, 0);
        // At most one tick is set: kind 2 makes column 5, dev2, true and the other four false. A
        // student without a row has kind 0 and gets none.
        for (int k = 1; k <= 5; ++k) rs.setValue(r, 3 + k, kind == k);
        // rec_no in this list is the student's number, not that of a daily row; saveDaily() reads
        // it back as the student.
        rs.setValue(r, 9, id);
    }
    rs.goFirst();
    return rs;
}

// Keeps the five ticks exclusive. With dev1 set, ticking kind 3 sets dev3 and clears dev1;
// unticking touches only its own column, so a student may end with no tick.
void tick(ResultSet& devgiris, int row, int kind, bool on)
{
    if (kind < 1 || kind > 5) return;
    for (int k = 1; k <= 5; ++k) {
        if (k == kind) put(devgiris, row, QStringLiteral("dev%1").arg(k), on);
        else if (on) put(devgiris, row, QStringLiteral("dev%1").arg(k), false);
    }
}

namespace {

// The student's row of the day on the server now: its rec_no, 0 when none, -1 on failure.
qint64 lookUpDaily(qint64 recOgr, const QDate& d)
{
    platform::Connection* c = opf::db();
    if (!c) return -1;
    platform::Params p = dayParams(d);
    // The condition text from the globals is pasted into the statement and may name parameters of
    // its own, so the global parameters are bound along with the day and the student.
    p.append({QStringLiteral("rec_ogr"), recOgr});
    p.append(opf::globalParams());
    ResultSet rs;
    // Ordering by rec_no and taking row 0 picks the lowest record when a student has several on
    // that day, in line with the read order of readDayRows().
    const QString sql = QStringLiteral("SELECT rec_no FROM %1 WHERE (%2) AND rec_ogr = :rec_ogr AND %3 ORDER BY rec_no")
                            .arg(c->dialect().quote(g().sql_devam7), g().ak_kosul_c, kDayCondition);
    // A failed query must stay distinct from an empty answer: -1 makes the caller skip the
    // student, while 0 allows an insert.
    if (c->query(sql, p, rs) < 1) return -1;
    return rs.rowCount() > 0 ? number(rs, 0, u"rec_no") : 0;
}

void appendDaily(ResultSet& devsil, qint64 recNo, qint64 recOgr, const QString& code, const QString& caption,
                 const QDate& d, const ResultSet& list, int row)
{
    // Mirrors a saved row in the local set so that counts and lists are right without another
    // read. The student's number goes into both rec_ogr and ogr_id, which different readers use.
    const int r = devsil.appendRow();
    put(devsil, r, u"rec_no", recNo);
    put(devsil, r, u"rec_ogr", recOgr);
    put(devsil, r, u"ogr_id", recOgr);
    put(devsil, r, u"dv_1", code);
    put(devsil, r, u"dv_2", caption);
    put(devsil, r, u"derstar", QDateTime(d, QTime(0, 0)));
    put(devsil, r, u"no", text(list, row, u"no"));
    put(devsil, r, u"sinif", text(list, row, u"sinif"));
    put(devsil, r, u"adisoyadi", text(list, row, u"adisoyadi"));
}

}  // namespace

SaveOutcome saveDaily(const ResultSet& devgiris, ResultSet& devsil, const QDate& d)
{
    // Each student is handled alone: find the ticked kind, find the record number, write, then
    // mirror the result in devsil. A failure is counted and the loop goes on, so a save can be
    // partly done, and the outcome carries both totals.
    SaveOutcome out;
    auto& G = g();
    QHash<qint64, int> rowOf;  // first devsil row of each student
    for (int r : viewRows(devsil)) {
        const qint64 id = number(devsil, r, u"ogr_id");
        if (!rowOf.contains(id)) rowOf.insert(id, r);
    }
    // Midnight of the day lies inside the range dayParams() builds, so a row written here is found
    // again by the day read and by lookUpDaily().
    const QDateTime when(d, QTime(0, 0));
    for (int r : viewRows(devgiris)) {
        int kind = 0;
        // The loop ends at the first tick, so the lowest kind wins if several are set.
        for (int k = 1; k <= 5 && !kind; ++k)
            if (number(devgiris, r, QStringLiteral("dev%1").arg(k)) == 1) kind = k;
        // Taking a tick away does not delete the row; it stores a single space as code and
        // caption, which codeValue() later reads as 0.
        const QString code = kind ? QString::number(kind) : QStringLiteral(" ");
        const QString caption = kind ? kindCaption(kind).left(10) : QStringLiteral(" ");
        const qint64 student = number(devgiris, r, u"rec_no");
        // The list allows names of 30 characters, but 25 are written; the other texts are cut to
        // fixed lengths too.
        const QString no = text(devgiris, r, u"no").left(12);
        const QString name = text(devgiris, r, u"adisoyadi").left(25);
        const QString cls = text(devgiris, r, u"sinif").left(15);
        qint64 key = rowOf.contains(student) ? number(devsil, rowOf.value(student), u"rec_no") : 0;
        // A student with no tick and no row needs no write. Once a row exists it is written even
        // without a tick, because the old kind has to be blanked.
        if (!key && !kind) continue;
        if (!key) {
            // Another save (an earlier failed one, another copy) may have written the row since
            // the day was read.
            const qint64 found = lookUpDaily(student, d);
            // Without an answer from the server the student is skipped, since an insert could
            // create a second row for the same day.
            if (found < 0) {
                ++out.failed;
                out.lastError = QStringLiteral("SQL bağlantı hatası (102)");
                continue;
            }
            key = found;
        }
        // An update leaves rec_ogr and kes_sil_ad out of the field list; they are set only when
        // the row is created.
        if (key) {
            G.alanlar = {{QStringLiteral("dv_1"), code},     {QStringLiteral("derstar"), when},
                         {QStringLiteral("no"), no},         {QStringLiteral("sinif"), cls},
                         {QStringLiteral("adisoyadi"), name}, {QStringLiteral("dv_2"), caption}};
        } else {
            G.alanlar = {{QStringLiteral("dv_1"), code},
                         {QStringLiteral("rec_ogr"), student},
                         {QStringLiteral("derstar"), when},
                         {QStringLiteral("kes_sil_ad"), G.a_kessilad.isValid() ? G.a_kessilad.toInt() : 0},
                         {QStringLiteral("no"), no},
                         {QStringLiteral("sinif"), cls},
                         {QStringLiteral("adisoyadi"), name},
                         {QStringLiteral("dv_2"), caption}};
        }
        // The key has to be set together with the matching field list: a record number for an
        // existing row, 0 for a new one.
        G.sql_yer = key;
        opf::sql_yaz(G.sql_devam7);
        // Success is the text "0" in the shared hata field, so it must be read before another call
        // can change it.
        if (G.hata != u"0") {
            ++out.failed;
            out.lastError = G.hata;
            continue;
        }
        ++out.written;
        if (!rowOf.contains(student)) {
            // This branch also takes rows that lookUpDaily() found on the server but devsil
            // lacked; they keep the found number, and only a true insert asks for the last key.
            appendDaily(devsil, key ? key : opf::lastInsertKey(), student, code, caption, d, devgiris, r);
            // Registering the new row makes a second entry of the same student in this pass update
            // it instead of inserting again.
            rowOf.insert(student, devsil.rowCount() - 1);
        } else {
            const int s = rowOf.value(student);
            put(devsil, s, u"dv_1", code);
            put(devsil, s, u"dv_2", caption);
        }
    }
    // hata holds the result of the last write only, so a late success would hide an earlier
    // failure; the outcome of the whole pass is put there instead.
    G.hata = out.failed ? out.lastError : QStringLiteral("0");
    return out;
}

namespace {

// dailySmsList() fills these by name, so their order can change freely there, but the text widths
// match the blanks it writes: 250 for sms and 15 for each phone.
QList<ColumnDef> dailySillColumns()
{
    return {ColumnDef::logical(QStringLiteral("secim")),       ColumnDef::numeric(QStringLiteral("sira"), 4),
            ColumnDef::text(QStringLiteral("no"), 12),          ColumnDef::text(QStringLiteral("adisoyadi"), 25),
            ColumnDef::text(QStringLiteral("sinif"), 15),       ColumnDef::text(QStringLiteral("dv_2"), 10),
            ColumnDef::text(QStringLiteral("smsid1"), 30),      ColumnDef::text(QStringLiteral("sms"), 250),
            ColumnDef::numeric(QStringLiteral("sqlyer"), 10),   ColumnDef::text(QStringLiteral("dv_1"), 2),
            ColumnDef::numeric(QStringLiteral("ogr_id"), 10),    ColumnDef::text(QStringLiteral("ogrtel2"), 15),
            ColumnDef::text(QStringLiteral("annetel2"), 15),    ColumnDef::text(QStringLiteral("babatel2"), 15),
            ColumnDef::text(QStringLiteral("akratel2"), 15),    ColumnDef::numeric(QStringLiteral("dbfyer"), 5)};
}

}  // namespace

ResultSet dailySmsList(const ResultSet& devsil, const QString& aktifsinif)
{
    ResultSet rs(dailySillColumns());
    const bool all = aktifsinif == u"Tümü";
    std::vector<int> picked;
    for (int r : viewRows(devsil)) {
        // Rows with a blank code, such as those left by an unticked entry, are not listed.
        if (codeValue(text(devsil, r, u"dv_1")) <= 0) continue;
        if (!all && text(devsil, r, u"sinif") != aktifsinif) continue;
        picked.push_back(r);
    }
    int n = 0;
    for (int s : sortedRows(devsil, picked, u"sinif", u"adisoyadi")) {
        const int r = rs.appendRow();
        ++n;
        put(rs, r, u"secim", true);
        put(rs, r, u"sira", n);
        put(rs, r, u"no", text(devsil, s, u"no"));
        put(rs, r, u"adisoyadi", text(devsil, s, u"adisoyadi"));
        put(rs, r, u"sinif", text(devsil, s, u"sinif"));
        put(rs, r, u"dv_2", text(devsil, s, u"dv_2"));
        put(rs, r, u"smsid1", text(devsil, s, u"smsid1"));
        // The text and the phones start as blanks; prepareSmsList() and fillPhones() replace them
        // later.
        put(rs, r, u"sms", QString(250, u' '));
        put(rs, r, u"sqlyer", number(devsil, s, u"rec_no"));
        put(rs, r, u"dv_1", text(devsil, s, u"dv_1"));
        put(rs, r, u"ogr_id", number(devsil, s, u"ogr_id"));
        for (const char16_t* p : {u"ogrtel2", u"annetel2", u"babatel2", u"akratel2"}) put(rs, r, p, QString(15, u' '));
        put(rs, r, u"dbfyer", n);
    }
    rs.goFirst();
    return rs;
}

QString dailyText(const QString& code, const QString& name, const QDate& d)
{
    // The position is the kind minus one, so the order must not change. Each fragment opens with a
    // space and ends with two, which separates it from the name before and the date after.
    static const char16_t* const fragments[] = {
        u" bugün derse girmemistir, bilgilerinize.  ",
        u" bugün derse GEC kalmistir, bilgilerinize.  ",
        u" izinli oldugu icin derse katılmamıştır, bilgilerinize.  ",
        u" Yarım Gün derse katılmamıştır, bilgilerinize.  ",
        u" bugün Etüt programına katılmamıştır, bilgilerinize..  ",
    };
    const QString c = code.trimmed();
    // This check keeps the array index in range: "2" gives index 1, while "", "6" and "12" give an
    // empty text, which the caller takes as "no message".
    if (c.size() != 1 || c[0] < u'1' || c[0] > u'5') return {};
    return QStringLiteral("Ögrencimiz ") + platform::rtrim(name) + QString::fromUtf16(fragments[c[0].unicode() - u'1']) +
           platform::dateText(d);
}

void prepareSmsList(ResultSet& sill, bool daily, const QDate& d)
{
    for (int r : viewRows(sill)) {
        // A row whose smsid1 begins with "Ok" loses its selection. This applies to daily and other
        // lists alike; the rest of the loop is for daily ones.
        if (text(sill, r, u"smsid1").startsWith(u"Ok")) put(sill, r, u"secim", false);
        if (!daily) continue;
        const QString code = text(sill, r, u"dv_1").trimmed();
        const QString t = dailyText(code, text(sill, r, u"adisoyadi"), d);
        // Without a message for the code, the row's caption and sms stay as they were.
        if (t.isEmpty()) continue;
        put(sill, r, u"dv_2", kindCaption(code.toInt()));
        put(sill, r, u"sms", t);
    }
    sill.goFirst();
}

void fillPhones(ResultSet& sill, const ResultSet& students, const QString& idColumn)
{
    // Students are indexed once by rec_no, the first one winning, so each list row needs just one
    // lookup.
    QHash<qint64, int> rowOf;
    for (int r : viewRows(students)) {
        const qint64 id = number(students, r, u"rec_no");
        if (!rowOf.contains(id)) rowOf.insert(id, r);
    }
    for (int r : viewRows(sill)) {
        const auto it = rowOf.constFind(number(sill, r, idColumn));
        for (const char16_t* p : {u"ogrtel2", u"akratel2", u"annetel2", u"babatel2"}) {
            // The phone starts empty and is written in any case, so an unknown student or a null
            // clears what the cell held before.
            QString phone;
            if (it != rowOf.constEnd()) {
                const int c = students.columnIndex(p);
                // Only a value really held as text is taken over; a phone column of another type
                // gives a blank.
                if (c >= 0 && !students.isNull(*it, c) && students.value(*it, c).metaType().id() == QMetaType::QString)
                    phone = students.text(*it, c);
            }
            put(sill, r, p, phone);
        }
    }
}

// ---- Reports -------------------------------------------------------------------------------

namespace {

QList<ColumnDef> countColumns(int width)
{
    // The reports cover six kinds, one more than the entry list. Callers rely on dev1 to dev6
    // being next to each other.
    QList<ColumnDef> c;
    for (int k = 1; k <= 6; ++k) c << ColumnDef::numeric(QStringLiteral("dev%1").arg(k), width);
    return c;
}

}  // namespace

ResultSet studentCounts(const ResultSet& students, const ResultSet& rows, const QDate& from, const QDate& to,
                        const QString& cls)
{
    QList<ColumnDef> cols{ColumnDef::numeric(QStringLiteral("sira"), 4), ColumnDef::text(QStringLiteral("no"), 12),
                          ColumnDef::text(QStringLiteral("sinif"), 15), ColumnDef::text(QStringLiteral("adisoyadi"), 30)};
    cols << countColumns(3) << ColumnDef::numeric(QStringLiteral("rec_no"), 10);
    ResultSet rs(cols);
    // An empty or blank class means all classes; otherwise both the student and the counted row
    // must belong to it.
    const QString wanted = cls.trimmed();
    std::vector<int> picked;
    for (int r : viewRows(students))
        if (wanted.isEmpty() || text(students, r, u"sinif").trimmed() == wanted) picked.push_back(r);
    QHash<qint64, int> rowOf;
    int n = 0;
    for (int s : sortedRows(students, picked, u"adisoyadi")) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, ++n);
        rs.setValue(r, 1, text(students, s, u"no"));
        rs.setValue(r, 2, text(students, s, u"sinif"));
        rs.setValue(r, 3, text(students, s, u"adisoyadi"));
        // Columns 4 to 9 are dev1 to dev6 and column 10 is the student's rec_no, so a student
        // without absences shows zeros.
        for (int k = 0; k < 6; ++k) rs.setValue(r, 4 + k, 0);
        const qint64 id = number(students, s, u"rec_no");
        rs.setValue(r, 10, id);
        if (!rowOf.contains(id)) rowOf.insert(id, r);
    }
    for (int r : viewRows(rows)) {
        const QDate d = day(rows, r, u"derstar");
        if (!d.isValid()) continue;
        // Both ends of the period are included, and an invalid date leaves that end open.
        if (from.isValid() && d < from) continue;
        if (to.isValid() && d > to) continue;
        // The class stored in the row is compared, so absences recorded while the student was in
        // another class are left out when a class is chosen.
        if (!wanted.isEmpty() && text(rows, r, u"sinif").trimmed() != wanted) continue;
        const int kind = codeValue(text(rows, r, u"dv_1"));
        if (kind < 1 || kind > 6) continue;
        const auto it = rowOf.constFind(number(rows, r, u"rec_ogr"));
        if (it == rowOf.constEnd()) continue;
        // With sira, no, sinif and adisoyadi in front, kind 1 lands in column 4 and kind 6 in
        // column 9.
        rs.setValue(*it, 3 + kind, number(rs, *it, QStringLiteral("dev%1").arg(kind)) + 1);
    }
    rs.goFirst();
    return rs;
}

ResultSet dateCounts(const ResultSet& rows)
{
    QMap<QDate, std::array<int, 7>> byDate;
    for (int r : viewRows(rows)) {
        const QDate d = day(rows, r, u"derstar");
        if (!d.isValid()) continue;
        // The lookup creates the day with all counts at zero, so a date whose rows have only blank
        // codes is still listed. Slot 0 is unused, which lets the kind serve as the index.
        auto& c = byDate[d];
        const int kind = codeValue(text(rows, r, u"dv_1"));
        if (kind >= 1 && kind <= 6) ++c[size_t(kind)];
    }
    ResultSet rs(QList<ColumnDef>{ColumnDef::date(QStringLiteral("tarih"))} << countColumns(4));
    // The map is sorted by date and walked backwards, newest first. The step back comes before the
    // read because constEnd() points past the last entry.
    for (auto it = byDate.constEnd(); it != byDate.constBegin();) {
        --it;
        const int r = rs.appendRow();
        rs.setValue(r, 0, it.key());
        for (int k = 1; k <= 6; ++k) rs.setValue(r, k, (*it)[size_t(k)]);
    }
    rs.goFirst();
    return rs;
}

ResultSet studentRows(const ResultSet& rows, qint64 recOgr)
{
    // The copy has the same columns in the same order, so cells go over by index; ogr_id is added
    // only after the rows are in.
    ResultSet rs(rows.columns());
    for (int r : viewRows(rows)) {
        if (number(rows, r, u"rec_ogr") != recOgr) continue;
        const int to = rs.appendRow();
        for (int c = 0; c < rows.columnCount(); ++c) rs.setValue(to, c, rows.value(r, c));
    }
    addOgrId(rs);
    rs.goFirst();
    return rs;
}

ResultSet dateList(const ResultSet& rows, const ResultSet& students, const QDate& d)
{
    ResultSet rs({ColumnDef::numeric(QStringLiteral("rec_ogr"), 10), ColumnDef::text(QStringLiteral("dv_1"), 2),
                  ColumnDef::text(QStringLiteral("dv_2"), 10), ColumnDef::text(QStringLiteral("no"), 12),
                  ColumnDef::text(QStringLiteral("sinif"), 15), ColumnDef::text(QStringLiteral("adisoyadi"), 25),
                  ColumnDef::dateTime(QStringLiteral("derstar")), ColumnDef::text(QStringLiteral("ogrtel2"), 15),
                  ColumnDef::text(QStringLiteral("akratel2"), 15), ColumnDef::text(QStringLiteral("annetel2"), 15),
                  ColumnDef::text(QStringLiteral("babatel2"), 15)});
    std::vector<int> picked;
    // The time part is ignored, and rows with a blank code are kept, unlike in dailySmsList().
    for (int r : viewRows(rows))
        if (day(rows, r, u"derstar") == d) picked.push_back(r);
    for (int s : sortedRows(rows, picked, u"sinif", u"adisoyadi")) {
        const int r = rs.appendRow();
        for (const char16_t* c : {u"dv_1", u"dv_2", u"no", u"sinif", u"adisoyadi"}) put(rs, r, c, text(rows, s, c));
        put(rs, r, u"rec_ogr", number(rows, s, u"rec_ogr"));
        put(rs, r, u"derstar", QDateTime(d, QTime(0, 0)));
    }
    // The rows carry no phones of their own, so they are looked up among the students, here
    // through rec_ogr.
    fillPhones(rs, students, QStringLiteral("rec_ogr"));
    rs.goFirst();
    return rs;
}

}  // namespace attendance
