// The account report muh_rapor1 over 5,000 students (or as many as the first argument says),
// each with a down payment, 12 instalments and 10 payments (115,000 rows; every fourth
// student's instalments and payments in a second fee group), on the embedded database:
// reading the season's rows and the students, the oldest-first allocation into muh0 and the
// general table, against the same work the plain way through SQLite's C API: one query a
// table into plain rows, the filter, one sort by date and rec_no, the join by record number,
// the allocation a pool a student and fee group, the general table's sums. Both sides give
// the general table whole and muh0's rows in order (record, student, what was covered and what
// is overdue), compared after every round, so that neither can leave work out. Runs
// alternate; ends with "RATIO accounts <ours / plain>" and the peak memory of each side.

#include "accounting/reports.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/decimal.h"
#include "platform/text/formats.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Set from the argument before the first call of db(), because the Db constructor writes this many
// students. Sum::add also sizes its flags from it, so it must stay unchanged once the data exists.
int studentCount = 5000;  // the first argument sets another number
using platform::Decimal;

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("accounts.db"));
        // This connection lives only as long as the constructor. Each timed side opens its own on
        // the same file, so nothing held here carries over into a run.
        auto c = platform::Connection::openSqlite(file);
        for (const char* t : {"wwogrenciler", "wwmuhasebe", "wwdemirbas"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QSqlDatabase raw = c->database();
        // One transaction round all the inserts. Without it SQLite would commit each of the 23
        // rows a student separately, and filling the file would take far longer.
        raw.transaction();
        QSqlQuery s(raw), m(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, no, sinif, kes_sil_ad, darum_a, sezon, ogrtel2, ogradr1) "
                                 "VALUES (?, ?, ?, 0, 1, 2023, '05321112233', 'Cad. 1')"));
        m.prepare(QStringLiteral("INSERT INTO wwmuhasebe (rec_ogr, tarih, islem, miktar, tahsil, ucret_id, darum_a, sezon) "
                                 "VALUES (?, ?, ?, ?, ?, ?, 1, 2023)"));
        // The loop number doubles as the student's record number: rec_no is not given in the
        // insert, and the rows below store i in rec_ogr. This relies on an empty table numbering
        // its rows from 1 in insertion order.
        for (int i = 1; i <= studentCount; ++i) {
            s.addBindValue(QStringLiteral("ÖĞRENCİ %1").arg(i));
            s.addBindValue(QString::number(i));
            s.addBindValue(QStringLiteral("10-%1").arg(QChar(u'A' + i % 5)));
            s.exec();
            auto row = [&](const QDate& d, const char* kind, double miktar, double tahsil, const char* fee) {
                m.addBindValue(i);
                m.addBindValue(platform::dateText(d));
                m.addBindValue(QString::fromLatin1(kind));
                m.addBindValue(miktar);
                m.addBindValue(tahsil);
                m.addBindValue(QString::fromLatin1(fee));
                m.exec();
            };
            // The day stays between 1 and 20, so addMonths never has to shorten a date at a
            // month's end. Student 7 starts on 8 September 2023.
            const QDate start(2023, 9, 1 + i % 20);
            // The down payment always goes to group 1, while every fourth student's other rows go
            // to group 2. Student 4 therefore has 2000 in group 1 with no payment beside it, and
            // all of it comes out overdue although group 2 has money.
            const char* fee = i % 4 ? "1" : "2";
            row(start, "PESIN", 2000, 0, "1");
            // Debts fall 1 to 12 months after the start and payments 0 to 9 months after it. The
            // part in 10.5 gives some amounts a half, such as 1010.5, so the rounding is exercised
            // as well.
            for (int k = 1; k <= 12; ++k) row(start.addMonths(k), "TAXIT", 1000 + (i % 7) * 10.5, 0, fee);
            for (int k = 0; k < 10; ++k) row(start.addMonths(k), "ODEME", 0, 950 + (i % 3) * 100, fee);
        }
        raw.commit();
    }
};

Db& db()
{
    // Built on the first call and kept until the program ends, when the temporary directory goes
    // with it. main makes that first call before any timing.
    static Db d;
    return d;
}

// A fixed day rather than the current one, so that the same debts are overdue whenever the
// benchmark runs.
const QDate kToday(2024, 6, 15);

// What both sides hand over, made after the timing: the general table a row a line, then
// muh0's rows in order.
struct TableRow {
    // renk is the level of the line: 0 for the grand total, 1 for a registration group, 2 for a
    // fee group within one. A grp or fee of -1 means the line covers them all.
    int renk = 0, grp = 0, fee = 0;
    qint64 sayi = 0;
    Decimal toplam, odenen, kalan, geciken;
};
struct Muh0Row {
    qint64 rec = 0, ogr = 0;
    std::string name;
    Decimal odenen2, geciken;
};

// Turns either side's rows into one text, so the comparison is a plain string comparison. Sums
// keep two decimals, while muh0's two amounts are whole numbers by then and are written without
// any. It takes the fee titles from the globals, so these must be set up before the call.
std::string outputText(const std::vector<TableRow>& table, const std::vector<Muh0Row>& rows)
{
    std::string out;
    const auto& G = core::g();
    for (const TableRow& t : table) {
        const QString kayit = t.grp == -1 ? QStringLiteral("Tümü") : accounting::registrationTitle(t.grp);
        const QString ucret = t.fee == -1 ? QStringLiteral("Tümü") : accounting::feeGroupTitle(t.fee, G.ucretgrup);
        out += std::to_string(t.renk) + '\t' + kayit.toStdString() + '\t' + ucret.toStdString() + '\t' +
               std::to_string(t.sayi) + '\t' + t.toplam.toString(2).toStdString() + '\t' + t.odenen.toString(2).toStdString() +
               '\t' + t.kalan.toString(2).toStdString() + '\t' + t.geciken.toString(2).toStdString() + '\n';
    }
    out += "muh0 " + std::to_string(rows.size()) + " rows\n";
    for (const Muh0Row& r : rows)
        out += std::to_string(r.rec) + '\t' + std::to_string(r.ogr) + '\t' + r.name + '\t' + r.odenen2.toString(0).toStdString() +
               '\t' + r.geciken.toString(0).toStdString() + '\n';
    return out;
}

void setUp()
{
    // The reset comes first because it would wipe the values set below. The season and the
    // conditions are in place before sezonislem runs, and the connection is opened last, anew for
    // every run.
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    opf::sezonislem();
    G.baglanti = platform::Connection::openSqlite(db().file);
}

bench::Run ours()
{
    setUp();
    // Started after setUp, so neither the globals nor opening the database counts. plain()
    // likewise opens its connection before starting its watch.
    const bench::Stopwatch watch;
    if (!accounting::loadAccountReport(0, 1, kToday)) std::fprintf(stderr, "report failed: %s\n", qPrintable(core::g().hata));
    // Read before the rows are copied out below, since that copying serves only the comparison.
    const double seconds = watch.seconds();

    std::vector<TableRow> table;
    const auto& t = platform::cursor(QStringLiteral("geneltablo"));
    auto num = [&](int r, const char16_t* c) { return t.number(r, t.columnIndex(QStringView(c))); };
    for (int r = 0; r < t.rowCount(); ++r)
        table.push_back({int(num(r, u"renk").wholePart()), int(num(r, u"kes_sil_ad").wholePart()),
                         int(num(r, u"ucret_id").wholePart()), num(r, u"sayi").wholePart(), num(r, u"toplam"),
                         num(r, u"odenen"), num(r, u"kalan"), num(r, u"geciken")});
    std::vector<Muh0Row> rows;
    const auto& m = platform::cursor(QStringLiteral("muh0"));
    const int rec = m.columnIndex(u"rec_no"), ogr = m.columnIndex(u"rec_ogr"), name = m.columnIndex(u"adisoyadi"),
              paid2 = m.columnIndex(u"odenen2"), late = m.columnIndex(u"geciken");
    // rowCount also covers rows marked as removed, so these are skipped here to leave only the
    // report's live rows.
    for (int r = 0; r < m.rowCount(); ++r)
        if (!m.isRemoved(r))
            rows.push_back({m.number(r, rec).wholePart(), m.number(r, ogr).wholePart(), m.text(r, name).toStdString(),
                            m.number(r, paid2), m.number(r, late)});
    // t and m refer to tables held by the registry, so closing comes after both have been copied.
    // Together with dropping the connection it makes the next round start with no cursors open.
    platform::CursorRegistry::instance().closeAll();
    core::g().baglanti.reset();
    return {seconds, outputText(table, rows)};
}

// ---- the plain way

std::string_view columnText(sqlite3_stmt* st, int i)
{
    // The text is fetched before its byte count, the order SQLite asks for, as fetching may
    // convert the value. The view points into SQLite's memory and is good only until the statement
    // steps on or is finalized; NULL gives an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st, i))) : std::string_view();
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// A money cell as the program's numeric(10,2) column keeps it.
Decimal money(sqlite3_stmt* st, int i)
{
    // SQLite stores a type with each value, not with the column, so one money column can hold
    // integers, reals and text. Each is brought to two decimals at most; NULL and text that does
    // not parse count as zero.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return Decimal::fromInt(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_column_double(st, i)).rounded(2);
    case SQLITE_NULL: return {};
    default: return Decimal::parse(QString::fromUtf8(columnText(st, i))).value_or(Decimal()).rounded(2);
    }
}

// A debt's date dd/mm/yyyy: its sort key yyyymmdd and its day number (0 when it is no date).
struct Day {
    int key = 0;
    qint64 day = 0;
};
Day dayOf(std::string_view t)
{
    // Reads n digits at position at into v, and fails when the text is too short or a character is
    // not a digit. The length is tested first, so the loop never reads past the end.
    auto digits = [&](size_t at, size_t n, int* v) {
        *v = 0;
        if (t.size() < at + n) return false;
        for (size_t k = at; k < at + n; ++k) {
            if (t[k] < '0' || t[k] > '9') return false;
            *v = *v * 10 + (t[k] - '0');
        }
        return true;
    };
    int d = 0, m = 0, y = 0;
    // Text of another length or with letters among the digits gives key 0 and day 0, so such a row
    // sorts before every dated one.
    if (t.size() != 10 || !digits(0, 2, &d) || !digits(3, 2, &m) || !digits(6, 4, &y)) return {};
    const QDate date(y, m, d);
    // 08/06/2024 gives the key 20240608. An impossible date such as 31/02/2024 still gets the key
    // 20240231 and keeps its place in the order, but its day is 0 and it is never overdue.
    return {y * 10000 + m * 100 + d, date.isValid() ? date.toJulianDay() : 0};
}

bench::Run plain()
{
    bench::Sqlite c(db().file);
    const bench::Stopwatch watch;
    struct Student {
        qint64 rec;
        int grp;
        std::string name;
    };
    std::vector<Student> roll;
    {
        sqlite3_stmt* st = c.prepare("SELECT rec_no, kes_sil_ad, darum_a, adisoyadi FROM wwogrenciler "
                                     "WHERE darum_a = 1 AND kes_sil_ad <> 6 AND kes_sil_ad <> 8 ORDER BY rec_no");
        // A negative darum_a would put the student in group 8. With darum_a = 1 in the query, each
        // row here keeps its own kes_sil_ad.
        while (sqlite3_step(st) == SQLITE_ROW)
            roll.push_back({sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 2) < 0 ? 8 : sqlite3_column_int(st, 1),
                                std::string(columnText(st, 3))});
        sqlite3_finalize(st);
    }
    // Maps a record number to the position in roll. Later steps use that position to index the
    // pools and the seen flags, and rows whose student the query above left out are dropped when
    // the lookup fails.
    std::unordered_map<qint64, int> studentOf;
    studentOf.reserve(roll.size());
    for (size_t i = 0; i < roll.size(); ++i) studentOf[roll[i].rec] = int(i);

    struct Row {
        qint64 rec;
        int student, fee, key;
        qint64 day;
        Decimal miktar, tahsil;
    };
    std::vector<Row> rows;
    std::vector<std::string> fees;  // the few fee groups' texts
    {
        sqlite3_stmt* st = c.prepare("SELECT rec_no, rec_ogr, tarih, islem, miktar, tahsil, ucret_id, silindi FROM wwmuhasebe "
                                     "WHERE darum_a = 1 AND sezon = 2023");
        while (sqlite3_step(st) == SQLITE_ROW) {
            const std::string_view kind = trimmed(columnText(st, 3));
            // Other kinds of row are dropped before any amount is converted. Then go rows marked
            // deleted, where a NULL silindi counts as not deleted, and rows with neither a debt
            // nor a payment.
            if (kind != "ODEME" && kind != "PESIN" && kind != "TAXIT" && kind != "BILGI") continue;
            if (sqlite3_column_type(st, 7) != SQLITE_NULL && sqlite3_column_int(st, 7) == 1) continue;
            const Decimal miktar = money(st, 4), tahsil = money(st, 5);
            if (miktar.isZero() && tahsil.isZero()) continue;
            const auto s = studentOf.find(sqlite3_column_int64(st, 1));
            if (s == studentOf.end()) continue;
            const std::string_view fee = trimmed(columnText(st, 6));
            // Replaces the fee text by its position in fees. When the search finds nothing, f
            // equals the size, which is just the position the text gets when it is appended. The
            // list is short, so a linear search will do.
            int f = 0;
            while (f < int(fees.size()) && fees[size_t(f)] != fee) ++f;
            if (f == int(fees.size())) fees.emplace_back(fee);
            const Day d = dayOf(columnText(st, 2));
            rows.push_back({sqlite3_column_int64(st, 0), s->second, f, d.key, d.day, miktar, tahsil});
        }
        sqlite3_finalize(st);
    }
    // The record number settles equal dates, so the order is fully determined and an unstable sort
    // gives the same result each time. The allocation below depends on it: it walks the rows
    // oldest debt first.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key != b.key ? a.key < b.key : a.rec < b.rec; });

    // Pools a student and fee group: what was paid, never below nothing; debts oldest first.
    const size_t groups = fees.size();
    struct Pool {
        Decimal left;
        bool paid = false, open = true;
    };
    // One flat array with the groups of a student side by side, indexed by student * groups + fee.
    // With no rows there are no groups, the array is empty and the loops over it do nothing.
    std::vector<Pool> pools(roll.size() * groups);
    // All payments are summed before any debt is covered, so a payment made later than a debt
    // still counts towards it.
    for (const Row& r : rows) {
        Pool& p = pools[size_t(r.student) * groups + size_t(r.fee)];
        p.left += r.tahsil;
        p.paid = p.paid || !r.tahsil.isZero();
    }
    // Negative payments could bring a pool below zero, and a debt would then be given a negative
    // cover.
    for (Pool& p : pools)
        if (p.left < Decimal()) p.left = Decimal();
    const qint64 today = kToday.toJulianDay();
    std::vector<Muh0Row> muh0(rows.size());
    std::vector<TableRow> table;
    struct Sum {
        std::vector<char> seen;
        qint64 students = 0;
        Decimal toplam, odenen, geciken;
        void add(int student, const Row& r, Decimal late)
        {
            // The flags are made on the first row, one a student, and let the sum count each
            // student once however many rows he has. student is a position in roll, which is below
            // studentCount.
            if (seen.empty()) seen.resize(size_t(studentCount) + 1, 0);
            if (!seen[size_t(student)]) {
                seen[size_t(student)] = 1;
                ++students;
            }
            toplam += r.miktar;
            odenen += r.tahsil;
            geciken += late;
        }
    };
    Sum total;
    std::map<int, Sum> byGroup;
    // Ordered maps, so the lines come out by group and then by the fee's text without another
    // sort.
    std::map<std::pair<int, std::string>, Sum> byFee;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        Decimal paid2, late;
        // Only debts draw on the pool. A payment row stays in muh0 with both amounts zero and
        // still counts in the sums.
        if (!r.miktar.isZero()) {
            Pool& p = pools[size_t(r.student) * groups + size_t(r.fee)];
            Decimal covered;
            if (p.paid && p.open) {
                // Student 7 has paid 10500. The down payment of 2000 and eight instalments of 1000
                // leave 500, so the ninth instalment gets that 500 and closes the pool; the tenth
                // gets nothing. A debt equal to what is left also ends here, covered whole.
                if (p.left > r.miktar) {
                    covered = r.miktar;
                    p.left -= r.miktar;
                } else {
                    covered = p.left;
                    p.open = false;
                }
            }
            paid2 = covered.rounded(0);
            const Decimal left = (r.miktar - paid2).rounded(0);
            // Only a debt dated strictly before today can be overdue. Student 7's ninth instalment
            // of 8 June 2024 has 500 late on 15 June, while the tenth, due on 8 July, has none.
            if (left > Decimal() && r.day != 0 && r.day < today) late = left;
        }
        const Student& s = roll[size_t(r.student)];
        muh0[i] = {r.rec, s.rec, s.name, paid2, late};
        total.add(r.student, r, late);
        byGroup[s.grp].add(r.student, r, late);
        byFee[{s.grp, fees[size_t(r.fee)]}].add(r.student, r, late);
    }
    auto put = [&](const Sum& s, int renk, int grp, int fee) {
        // What remains comes from the unrounded sums, not from muh0's whole amounts, and goes
        // below zero when more was paid than owed.
        table.push_back({renk, grp, fee, s.students, s.toplam, s.odenen, s.toplam - s.odenen, s.geciken});
    };
    if (!rows.empty()) {
        put(total, 0, -1, -1);
        for (const auto& [grp, s] : byGroup) put(s, 1, grp, -1);
        for (const auto& [k, s] : byFee) put(s, 2, k.first, std::atoi(k.second.c_str()));
    }
    const double seconds = watch.seconds();
    return {seconds, outputText(table, muh0)};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, and the lower bound turns that and negative numbers
    // into one student.
    if (argc > 1) studentCount = std::max(1, std::atoi(argv[1]));
    // Fills the database now, after studentCount is final and outside the timed runs.
    db();
    core::resetGlobals();  // the titles both outputs name
    bench::compare("accounts", 3, ours, plain, std::to_string(studentCount) + " students, " + std::to_string(studentCount * 23) + " rows");
    return bench::exitCode();
}
