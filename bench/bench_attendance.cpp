// Opening the per-lesson reports over 100,000 wwdevam rows of 2,500 students: the reads,
// the report's working rows, the full list and the counts per student, against the same
// rows read through SQLite's own interface into plain structs, listed and counted by loops.
// Ends with "RATIO attendance <ours / bare>" and the peak memory.

#include "attendance/attendance.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/text/turkish.h"
#include "support.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// 100,000 rows over 2,500 students make 40 rows each, one a day on 40 successive days.
constexpr int kStudents = 2500;
constexpr int kRows = 100000;

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("attendance.db"));
        auto c = platform::Connection::openSqlite(file);
        for (const char* t : {"wwogrenciler", "wwdevam"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QSqlDatabase raw = c->database();
        // All the inserts share one transaction, so SQLite does not commit each of the 102,500
        // rows by itself.
        raw.transaction();
        QSqlQuery s(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (no, adisoyadi, sinif, darum_a, sezon, kes_sil_ad) VALUES (?,?,?,1,2023,0)"));
        for (int i = 0; i < kStudents; ++i) {
            s.bindValue(0, QString::number(1000 + i));
            s.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(i));
            // The remainders by 4 and 5 together give 20 classes, from 9 to 12 and A to E: student
            // 7 is in 12-C. The rows below build name and class by the same formula, so they agree
            // with the student's record.
            s.bindValue(2, QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5)));
            s.exec();
        }
        static const char16_t* const kinds[] = {u"Devamsız", u"Geç", u"İzinli", u"Yarım Gün", u"Etüt", u"Diğer"};
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO wwdevam (no, adisoyadi, sinif, derstar, ogr_id, darum_a, sezon, dev1, ders1, dev3, ders3, "
                                 "dev7, ders7) VALUES (?,?,?,?,?,1,2023,?,?,?,?,?,?)"));
        const QDate start(2023, 9, 1);
        for (int i = 0; i < kRows; ++i) {
            // The students take turns and the date moves on after each full turn. Row 2507 belongs
            // to student 7 on 2 September 2023.
            const int st = i % kStudents;
            q.bindValue(0, QString::number(1000 + st));
            q.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(st));
            q.bindValue(2, QStringLiteral("%1-%2").arg(9 + st % 4).arg(QChar(u'A' + st % 5)));
            q.bindValue(3, start.addDays(i / kStudents).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")));
            // The students' rec_no is not given in their insert. This counts on numbering from 1
            // in insertion order, so the student at position st has number st + 1.
            q.bindValue(4, st + 1);
            // The first hour is always marked, so every row qualifies for the list. The third hour
            // is marked in every third row and the seventh in every fifth; row 15 has Yarım Gün,
            // Diğer and Geç.
            q.bindValue(5, QString::fromUtf16(kinds[i % 6]));
            q.bindValue(6, QStringLiteral("MATEMATİK"));
            // A null QString is bound as NULL, so an unmarked hour has no text at all, while its
            // lesson name is still written.
            q.bindValue(7, i % 3 ? QString() : QString::fromUtf16(kinds[(i / 3) % 6]));
            q.bindValue(8, QStringLiteral("FİZİK"));
            q.bindValue(9, i % 5 ? QString() : QStringLiteral("Geç"));
            q.bindValue(10, QStringLiteral("KİMYA"));
            q.exec();
        }
        raw.commit();
    }
};

Db& db()
{
    static Db d;
    return d;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

using bench::Digest;

// ours() and bare() return only their seconds, as the benchmark functions below need nothing more.
// The text to compare is left here, and each call overwrites it.
std::string oursOutput, bareOutput;

double ours()
{
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    G.baglanti = platform::Connection::openSqlite(db().file);
    // The clock starts once the globals are set and the database is open; bare() likewise opens
    // its connection first.
    const auto t0 = Clock::now();
    attendance::LessonReportData data;
    if (!attendance::readLessonReport(data)) std::fprintf(stderr, "read failed\n");
    // The three times all run from t0, so the stages printed below are differences: 0.2, 0.5 and
    // 0.6 seconds mean 200 ms, 300 ms and 100 ms.
    const double read = secondsSince(t0);
    const platform::ResultSet list = attendance::lessonReportList(data, {});
    const double listed = secondsSince(t0);
    // Counted from the finished list rather than from the data read, so an error in the list would
    // show in the counts too.
    const platform::ResultSet counts = attendance::lessonReportCounts(list);
    const double s = secondsSince(t0);
    std::printf("  open %.0f ms, list %.0f ms, counts %.0f ms\n", read * 1000, (listed - read) * 1000, (s - listed) * 1000);
    // What both sides compare: the list's length and, a student a line in name order, the
    // name, the six counts and the student.
    Digest d;
    // Only the first count column is looked up by name. The loop takes the other five as the
    // columns right after it, so they must stay next to each other and in order.
    const int cName = counts.columnIndex(u"adisoyadi"), cMaz = counts.columnIndex(u"maz1"), cId = counts.columnIndex(u"ogr_id");
    for (int r : counts.view()) {
        d.text(counts.text(r, cName).toStdString());
        for (int k = 0; k < 6; ++k) d.number(counts.number(r, cMaz + k).wholePart());
        d.number(counts.number(r, cId).wholePart());
    }
    // Each text is followed by a comma, and classes and lessons are parted by a slash. bare()
    // builds its choices in the same form, and the two strings must match to the byte.
    std::string choices;
    for (const QString& t : data.classes) choices += t.toStdString() + ',';
    choices += '/';
    for (const QString& t : data.lessons) choices += t.toStdString() + ',';
    oursOutput = std::to_string(list.count()) + " lines, " + std::to_string(counts.count()) + " students, digest " + std::to_string(d.h) +
                 ", choices " + choices;
    G.baglanti.reset();
    return s;
}

// The same work the plain way through SQLite's own interface: the students, the season's
// rows into plain structs, the rows with a mark of a known student as the list's lines in
// date and then name order (a sort key a name), counted by the kinds, the counts a student
// in name order, and the report's choices (the rows' classes and lessons in Turkish order).
std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

// Copies the cell, because SQLite's own memory for it is valid only until the next step. NULL
// becomes an empty string.
std::string cellText(sqlite3_stmt* q, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(q, i))) : std::string();
}

double bare()
{
    bench::Sqlite c(db().file);
    const auto t0 = Clock::now();
    // Any mark among 20 hours puts a row in the list, the first 15 hours are written into its
    // line, and only the first 12 enter the counts. A row marked only in hour 16 is thus listed
    // with nothing counted.
    constexpr int kMarked = 20, kListed = 15, kCounted = 12;
    std::vector<std::string> kinds;  // the kinds' texts as the settings give them, trimmed
    for (const QString& k : core::g().devamsiz) kinds.push_back(k.trimmed().toStdString());
    // Gives the counter a kind belongs to, from 1 to 6. The first five texts of the settings have
    // counters 1 to 5, the sixth shares counter 4, and any other text, known or not, goes to 6.
    auto kindOf = [&](std::string_view t) {
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == t) return i < 5 ? int(i) + 1 : i == 5 ? 4 : 6;
        return 6;
    };
    struct Student {
        std::string no, name, cls;
    };
    std::vector<Student> students;
    std::unordered_map<std::int64_t, int> studentOf;
    {
        sqlite3_stmt* s = c.prepare("SELECT rec_no, no, adisoyadi, sinif FROM wwogrenciler WHERE darum_a = 1 AND sezon = 2023");
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Taken before the student is appended, so the current size is the position he is
            // about to get.
            studentOf.emplace(sqlite3_column_int64(s, 0), int(students.size()));
            std::string cls = cellText(s, 3);
            while (!cls.empty() && cls.back() == ' ') cls.pop_back();
            students.push_back({cellText(s, 1), cellText(s, 2), std::move(cls)});
        }
        sqlite3_finalize(s);
    }
    // A sort key is made once a name, so the sort compares ready keys instead of applying the
    // Turkish collation rules in every comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(students.size());
    for (const Student& st : students) keys.push_back(platform::turkishCollator().sortKey(QString::fromStdString(st.name)));
    // byName holds the students in name order and rank is its inverse, the place of each student.
    // If byName is 2, 0, 1 then rank is 1, 2, 0. Sorting the lines then needs only integers.
    std::vector<int> byName(students.size()), rank(students.size());
    std::iota(byName.begin(), byName.end(), 0);
    // Students with equal names stay in the order they were read, which gives each of them a
    // definite rank.
    std::stable_sort(byName.begin(), byName.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    for (std::size_t i = 0; i < byName.size(); ++i) rank[size_t(byName[i])] = int(i);

    // A line's class and its marked hours' kinds and lessons stand in one buffer of texts.
    struct Line {
        std::int64_t day = 0;
        int student = 0;
        // An offset and not a pointer, because the buffer moves when it grows.
        std::size_t texts = 0;
        // Indexed directly by the kinds 1 to 6, so element 0 stays unused.
        std::array<int, 7> maz{};
    };
    std::vector<Line> lines;
    lines.reserve(kRows);
    std::string texts;
    std::set<std::string> classes, lessons;
    // Views of the text last added, which save a lookup while it repeats. They point into the
    // set's own strings, and a std::set does not move its elements when others are inserted.
    std::string_view lastClass, lastLesson;
    auto rtrimmed = [](sqlite3_stmt* q, int i) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
        std::string_view v = t ? std::string_view(t, std::size_t(sqlite3_column_bytes(q, i))) : std::string_view();
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
        return v;
    };
    auto keep = [&](sqlite3_stmt* q, int i) {
        // The tab is added even for NULL, so an empty cell still takes up its field.
        if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i))) texts.append(t, std::size_t(sqlite3_column_bytes(q, i)));
        texts += '\t';
    };
    // Fixes the column numbers used below: three leading columns, then dev1 to dev20 from 3 and
    // ders1 to ders20 from 23. Hour h has its mark at 2 + h and its lesson at 2 + kMarked + h, so
    // hour 3 is at 5 and 25.
    std::string sql = "SELECT derstar, sinif, ogr_id";
    for (int h = 1; h <= kMarked; ++h) sql += ", dev" + std::to_string(h);
    for (int h = 1; h <= kMarked; ++h) sql += ", ders" + std::to_string(h);
    sql += " FROM wwdevam WHERE darum_a = 1 AND sezon = 2023";
    sqlite3_stmt* q = c.prepare(sql);
    while (sqlite3_step(q) == SQLITE_ROW) {
        bool marked = false;
        // Stops at the first mark. Rows with none, and rows of students not read above, are left
        // out before any text is copied.
        for (int h = 1; h <= kMarked && !marked; ++h) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2 + h));
            marked = t && !trimmed(t).empty();
        }
        if (!marked) continue;
        const auto it = studentOf.find(sqlite3_column_int64(q, 2));
        if (it == studentOf.end()) continue;
        Line& l = lines.emplace_back();
        l.student = it->second;
        const auto* date = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));  // yyyy-MM-dd ...
        // The ten characters of the date must be there before the digits are picked out by
        // position. Otherwise the day stays 0 and the line sorts first.
        if (date && sqlite3_column_bytes(q, 0) >= 10) {
            auto digits = [&](int from, int n) {
                int v = 0;
                for (int k = from; k < from + n; ++k) v = v * 10 + (date[k] - '0');
                return v;
            };
            l.day = QDate(digits(0, 4), digits(5, 2), digits(8, 2)).toJulianDay();
        }
        // Noted before the first text is appended, so it marks the start of this line's texts.
        l.texts = texts.size();
        keep(q, 1);
        // The report's choices: the rows' classes and lessons.
        if (const std::string_view cls = rtrimmed(q, 1); cls != lastClass) {
            lastClass = *classes.emplace(cls).first;
        }
        // Lessons are gathered from all 20 hours, whether the hour is marked or not.
        for (int h = 1; h <= kMarked; ++h)
            if (const std::string_view lesson = trimmed(rtrimmed(q, 2 + kMarked + h)); !lesson.empty() && lesson != lastLesson)
                lastLesson = *lessons.emplace(lesson).first;
        for (int h = 1; h <= kListed; ++h) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, 2 + h));
            const std::string_view kind = t ? trimmed(t) : std::string_view();
            if (kind.empty()) {
                // An empty hour gets the two tabs its kind and lesson would have had, so every
                // line has the same 31 fields and an hour is found by its place.
                texts += "\t\t";
                continue;
            }
            if (h <= kCounted) ++l.maz[size_t(kindOf(kind))];
            keep(q, 2 + h);
            keep(q, 2 + kMarked + h);
        }
    }
    sqlite3_finalize(q);
    // Day first, then the student's rank. Lines that agree in both keep the order in which they
    // were read.
    std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
        return a.day != b.day ? a.day < b.day : rank[size_t(a.student)] < rank[size_t(b.student)];
    });
    // The counts a student, in name order.
    std::vector<std::array<std::int64_t, 7>> counts(students.size());
    // Tells a student with no lines apart from one whose counts are zero, as a listed row can have
    // its marks only in hours that are not counted.
    std::vector<bool> seen(students.size());
    for (const Line& l : lines) {
        seen[size_t(l.student)] = true;
        for (int k = 1; k <= 6; ++k) counts[size_t(l.student)][size_t(k)] += l.maz[size_t(k)];
    }
    std::vector<int> shown;
    for (int st : byName)
        if (seen[size_t(st)]) shown.push_back(st);
    // The choices in Turkish order.
    auto inOrder = [](const std::set<std::string>& set) {
        // The set orders its texts by bytes, which puts letters such as Ş after Z, so they are
        // sorted again by Turkish keys.
        std::vector<std::pair<QCollatorSortKey, std::string>> byKey;
        for (const std::string& t : set) byKey.emplace_back(platform::turkishCollator().sortKey(QString::fromStdString(t)), t);
        std::sort(byKey.begin(), byKey.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        std::string out;
        for (const auto& k : byKey) out += k.second + ',';
        return out;
    };
    const std::string choices = inOrder(classes) + '/' + inOrder(lessons);
    const double s = secondsSince(t0);
    // Inverts studentOf, which leads from record number to position. It is made after the time is
    // taken, as only the digest needs the record number.
    std::unordered_map<int, std::int64_t> idOf;
    for (const auto& [id, st] : studentOf) idOf.emplace(st, id);
    Digest d;
    for (int st : shown) {
        d.text(students[size_t(st)].name);
        for (int k = 1; k <= 6; ++k) d.number(counts[size_t(st)][size_t(k)]);
        d.number(idOf[st]);
    }
    bareOutput = std::to_string(lines.size()) + " lines, " + std::to_string(shown.size()) + " students, digest " + std::to_string(d.h) +
                 ", choices " + choices;
    return s;
}

void BM_Ours(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ours());
}
void BM_Bare(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bare());
}
BENCHMARK(BM_Ours)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Creates and fills the database before the first timed run.
    db();
    // Both sides give the list's length and a digest of the counts a student.
    bench::compare(
        "attendance", 3,
        [] {
            // The run comes first because it is what sets the output; the text is then copied into
            // the result.
            const double s = ours();
            return bench::Run{s, oursOutput};
        },
        [] {
            const double s = bare();
            return bench::Run{s, bareOutput};
        },
        std::to_string(kRows) + " rows of " + std::to_string(kStudents) + " students");
    return bench::exitCode();
}
