// The booking grid and the day sheet on a season of 50 teachers by 40 weeks (60,000
// lessons, 2,500 students, a full timetable): every week drawn for a teacher and one of his
// students (the pair's read and both grids), and one day sheet a week (the date's read and
// the sheet's lines), each against a bare query and a plain loop filling the same cells.
// Ends with "RATIO bookinggrid <ours / reference>" and "RATIO daysheet <ours / reference>",
// the references on SQLite's own interface and the same index of the lesson date.

#include "core/globals.h"
#include "core/opf.h"
#include "one_to_one/booking.h"
#include "one_to_one/sheets.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "timetable/timetable.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <cstdlib>

namespace {

// 50 teachers by 40 weeks by 30 lessons make the 60,000 rows.
constexpr int kTeachers = 50, kWeeks = 40, kPerWeek = 30, kStudents = 2500;
// Must be a Monday: the seeding counts weekdays from it, and both grids draw whole weeks starting
// at it.
const QDate kFirstMonday(2022, 9, 5);

// A fixed formula instead of random numbers, giving 1 to 2500: teacher 1, week 2, lesson 3 gives
// 69. The draws call it again with k = 0 and so get a student who really has a lesson with that
// teacher in that week.
qint64 studentOf(int t, int w, int k) { return (t * 37 + w * 11 + k * 3) % kStudents + 1; }

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("booking.db"));
        auto c = platform::Connection::openSqlite(file);
        // The same name is written out in the insert and in both reference queries, so it has to
        // be changed in all of them together.
        const QString lessons = QStringLiteral("birebir02023");
        c->createTable(*platform::schema::find(lessons), lessons);
        for (const char* t : {"wwdersprog", "wwogretmen"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QSqlDatabase raw = c->database();
        // All the rows go in under one transaction, since a commit for each of the 60,000 lessons
        // would dominate the setup.
        raw.transaction();
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO birebir02023 (derstar, saat1, saat2, ogrenci, ogretmen, sinif, ders, ogr_id, "
                                 "ogt_id, derstur, sonuc, darum_a, sezon) VALUES (?,?,?,?,?,?,?,?,?,1,1,1,2023)"));
        for (int t = 1; t <= kTeachers; ++t)
            for (int w = 0; w < kWeeks; ++w)
                for (int k = 0; k < kPerWeek; ++k) {
                    const qint64 s = studentOf(t, w, k);
                    // k % 6 picks Monday to Saturday and k / 6 + 1 an hour from 1 to 5, so a
                    // teacher's 30 lessons of a week never share a cell. Lesson 8 falls on
                    // Wednesday in hour 2.
                    q.addBindValue(kFirstMonday.addDays(7 * w + k % 6).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")));
                    q.addBindValue(k / 6 + 1);
                    q.addBindValue(QStringLiteral("10:00"));
                    q.addBindValue(QStringLiteral("ÖĞRENCİ %1").arg(s));
                    q.addBindValue(QStringLiteral("ÖĞRETMEN %1").arg(t));
                    q.addBindValue(QStringLiteral("%1-A").arg(9 + s % 4));
                    q.addBindValue(QStringLiteral("Matematik"));
                    q.addBindValue(s);
                    q.addBindValue(t);
                    q.exec();
                }
        QSqlQuery tt(raw);
        tt.prepare(QStringLiteral("INSERT INTO wwdersprog (sinifadi, ogretmen, ogret_id, butonno, darum_a, sezon) VALUES (?,?,?,?,1,2023)"));
        for (int t = 1; t <= kTeachers; ++t)
            for (int k = 0; k < 20; ++k) {
                tt.addBindValue(k % 7 == 0 ? QStringLiteral("X") : QStringLiteral("%1-B").arg(9 + k % 4));
                tt.addBindValue(QStringLiteral("ÖĞRETMEN %1").arg(t));
                tt.addBindValue(t);
                // Positions run 20 to a day, starting with Monday's 1 to 20. These class hours
                // take hours 6 to 9, clear of the lessons in hours 1 to 5: k = 8 gives 47,
                // Wednesday's seventh.
                tt.addBindValue((k % 6) * 20 + 6 + k / 6);
                tt.exec();
            }
        QSqlQuery te(raw);
        te.prepare(QStringLiteral("INSERT INTO wwogretmen (adisoyadi, darum_a, sezon) VALUES (?,1,2023)"));
        // Inserted in the order 1 to 50, so that the rec_no each row receives agrees with the
        // teacher numbers already stored in the lessons and the timetable.
        for (int t = 1; t <= kTeachers; ++t) {
            te.addBindValue(QStringLiteral("ÖĞRETMEN %1").arg(t));
            te.exec();
        }
        raw.commit();
    }
};

using Clock = std::chrono::steady_clock;

void setUp(const Db& db)
{
    // Clears the globals before they are filled. The connection opened at the end stays open for
    // all the runs, unlike the other side's, which main opens for itself.
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    opf::sezonislem();
    G.baglanti = platform::Connection::openSqlite(db.file);
}

// Scans the whole timetable for one teacher and looks the columns up by name. Both sides call it
// once a teacher inside their timed part, so it weighs on each alike.
QList<one_to_one::TimetableHour> hoursOf(const platform::ResultSet& tt, qint64 teacher)
{
    QList<one_to_one::TimetableHour> out;
    for (int r = 0; r < tt.rowCount(); ++r)
        if (timetable::numberAt(tt, r, QStringLiteral("ogret_id")) == teacher)
            out << one_to_one::TimetableHour{int(timetable::numberAt(tt, r, QStringLiteral("butonno"))),
                                             timetable::textAt(tt, r, QStringLiteral("sinifadi")), {}, teacher};
    return out;
}

// Ours: the model's redraw of both grids for every teacher and week.
int oursGrid(const platform::ResultSet& tt)
{
    int cells = 0;
    for (int t = 1; t <= kTeachers; ++t) {
        // One model a teacher, reused over all the weeks. The class hours are the same every week
        // and are set only once.
        one_to_one::BookingModel m;
        m.ogt.id = t;
        m.ogt.name = QStringLiteral("ÖĞRETMEN %1").arg(t);
        m.musait = hoursOf(tt, t);
        for (int w = 0; w < kWeeks; ++w) {
            m.aktifgun = kFirstMonday.addDays(7 * w);
            // Called after aktifgun has moved to the new week, and before the grids are drawn.
            m.tarihler();
            m.ogr.id = studentOf(t, w, 0);
            m.kutucuklar(true, true);
            // Only the teacher's cells are totalled, which is also the number bareGrid returns.
            for (const auto& c : m.ogt_kutu.cells) cells += c.count();
        }
    }
    return cells;
}

// The reference: SQLite's own prepared query of the pair's week (on the same index of the
// lesson date) and a plain loop counting and listing the cells.
int bareGrid(bench::Sqlite& raw, const platform::ResultSet& tt)
{
    // Prepared once and run again for every teacher and week with new bounds, so the SQL is parsed
    // a single time.
    sqlite3_stmt* q = raw.prepare("SELECT derstar, saat1, ogrenci, ogretmen, sinif, ogr_id, ogt_id FROM birebir02023 "
                                  "WHERE darum_a = 1 AND sezon = 2023 AND derstur < 9 AND derstar >= ? AND derstar < ? "
                                  "AND (ogt_id = ? OR ogr_id = ?) ORDER BY derstar, saat1");
    auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c));
    };
    int cells = 0;
    for (int t = 1; t <= kTeachers; ++t) {
        const auto hours = hoursOf(tt, t);
        for (int w = 0; w < kWeeks; ++w) {
            // Seven days of 20 hours make 140 cells. They start empty for each week, and the class
            // hours are put in before the lessons are read.
            std::array<int, 140> count{}, countS{};
            std::array<QString, 140> tip{}, tipS{};
            for (const auto& h : hours)
                if (h.butonno >= 1 && h.butonno <= 140) tip[size_t(h.butonno - 1)] = h.sinif.trimmed() + QStringLiteral(" SınıfDersi\r");
            const QDate monday = kFirstMonday.addDays(7 * w);
            const qint64 s = studentOf(t, w, 0);
            // The week runs from Monday up to but not including the next Monday. The stored dates
            // have the same fixed-width form, year first, so comparing them as text puts them in
            // date order.
            const std::string from = monday.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toStdString(),
                              to = monday.addDays(7).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toStdString();
            // SQLITE_STATIC makes SQLite use the strings in place without copying them. They must
            // therefore live until the reset below, which they do, as both last to the end of this
            // round of the loop.
            sqlite3_bind_text(q, 1, from.data(), int(from.size()), SQLITE_STATIC);
            sqlite3_bind_text(q, 2, to.data(), int(to.size()), SQLITE_STATIC);
            sqlite3_bind_int64(q, 3, t);
            sqlite3_bind_int64(q, 4, s);
            while (sqlite3_step(q) == SQLITE_ROW) {
                const char* day = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
                // atoi stops at the first character that is no digit, so reading from offsets 0, 5
                // and 8 picks the year, month and day out of yyyy-MM-dd.
                const QDate d(std::atoi(day), std::atoi(day + 5), std::atoi(day + 8));
                // Wednesday in hour 2 gives 2 * 20 + 2 = 42. An hour that leads outside the 140
                // cells is skipped on the next line.
                const int n = (d.dayOfWeek() - 1) * 20 + sqlite3_column_int(q, 1);
                if (n < 1 || n > 140) continue;
                if (sqlite3_column_int64(q, 6) == t) {
                    ++count[size_t(n - 1)];
                    tip[size_t(n - 1)] += text(2) + u' ' + text(4) + u'\r';
                }
                // Not an else: a lesson of this teacher with this student belongs in both grids.
                if (sqlite3_column_int64(q, 5) == s) {
                    ++countS[size_t(n - 1)];
                    tipS[size_t(n - 1)] += text(3) + u'\r';
                }
            }
            // The statement has to be reset before it can be bound and run for the next week.
            sqlite3_reset(q);
            // Every seeded lesson falls in its own teacher's week once, so the total comes to
            // 60,000.
            for (int c : count) cells += c;
        }
    }
    sqlite3_finalize(q);
    return cells;
}

int oursSheet(const platform::ResultSet& tt, const platform::ResultSet& teachers)
{
    int lines = 0;
    for (int w = 0; w < kWeeks; ++w) {
        // Two days after the Monday, so each sheet is a Wednesday's.
        const QDate day = kFirstMonday.addDays(7 * w + 2);
        platform::ResultSet rows;
        one_to_one::readDaySheetLessons(day, rows);
        lines += one_to_one::daySheet(day, one_to_one::lessonsOf(rows), tt, teachers).rowCount();
    }
    return lines;
}

int bareSheet(bench::Sqlite& raw, const platform::ResultSet& tt, const platform::ResultSet& teachers)
{
    sqlite3_stmt* q = raw.prepare("SELECT ogretmen, ogrenci, sinif, saat1 FROM birebir02023 WHERE darum_a = 1 AND sezon = 2023 "
                                  "AND derstur < 9 AND derstar >= ? AND derstar < ? ORDER BY derstar, saat1");
    auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c));
    };
    // The timetable has the teacher's number while the sheet is kept by name, so the names are
    // indexed by rec_no once, before the days.
    std::map<qint64, QString> names;
    for (int r = 0; r < teachers.rowCount(); ++r)
        names[timetable::numberAt(teachers, r, QStringLiteral("rec_no"))] = timetable::textAt(teachers, r, QStringLiteral("adisoyadi"));
    int lines = 0;
    for (int w = 0; w < kWeeks; ++w) {
        const QDate day = kFirstMonday.addDays(7 * w + 2);
        // Each teacher has one or more lines of 20 hours. The map keeps the teachers apart by
        // name, and its line counts are what the function adds up.
        std::map<QString, std::vector<std::array<QString, 20>>> sheet;
        // Puts the text in the teacher's first line where that hour is free, and starts a new line
        // when all are taken. Two entries in the same hour thus give two lines, while entries in
        // different hours share one. slot must be 1 to 20, which both callers ensure.
        auto put = [&](const QString& teacher, int slot, const QString& text) {
            if (teacher.trimmed().isEmpty()) return;  // a line without a teacher is not shown
            auto& ls = sheet[teacher];
            for (auto& l : ls)
                if (l[size_t(slot - 1)].isEmpty()) {
                    l[size_t(slot - 1)] = text;
                    return;
                }
            ls.emplace_back();
            ls.back()[size_t(slot - 1)] = text;
        };
        const int g = day.dayOfWeek();
        for (int r = 0; r < tt.rowCount(); ++r) {
            const int pos = int(timetable::numberAt(tt, r, QStringLiteral("butonno")));
            // Keeps the day's own 20 positions: for a Wednesday, g is 3 and they are 41 to 60.
            if (pos < (g - 1) * 20 + 1 || pos > g * 20) continue;
            // The last hour of a day has remainder 0, so position 60 becomes hour 20 and 47
            // becomes 7. A number missing from names gives an empty name, which put drops.
            put(names[timetable::numberAt(tt, r, QStringLiteral("ogret_id"))], pos % 20 == 0 ? 20 : pos % 20,
                timetable::textAt(tt, r, QStringLiteral("sinifadi")) + QStringLiteral(" (Sınıf Dersi)"));
        }
        // Half-open bounds again, from this day up to but not including the next one.
        const std::string from = day.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toStdString(),
                          to = day.addDays(1).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")).toStdString();
        sqlite3_bind_text(q, 1, from.data(), int(from.size()), SQLITE_STATIC);
        sqlite3_bind_text(q, 2, to.data(), int(to.size()), SQLITE_STATIC);
        while (sqlite3_step(q) == SQLITE_ROW) {
            const int slot = sqlite3_column_int(q, 3);
            if (slot >= 1 && slot <= 20) put(text(0), slot, text(1) + u' ' + text(2));
        }
        sqlite3_reset(q);
        for (const auto& [name, ls] : sheet) lines += int(ls.size());
    }
    sqlite3_finalize(q);
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Db db;
    // Must come before the reads below, which depend on the connection and the season it sets.
    setUp(db);
    platform::ResultSet tt;
    // The timetable and the teachers are read once, before the clocks start, and passed to both
    // sides, so only the lessons are queried within the timed part.
    timetable::readAllRows(tt);
    timetable::readTeachers();
    // A copy of its own, so the runs do not depend on that cursor staying open.
    const platform::ResultSet teachers = platform::cursor(timetable::kCurOgretmen);
    // One connection serves every reference run, opened outside the timing; each of those
    // functions prepares and finalizes its own statement on it.
    bench::Sqlite raw(db.file);
    auto counted = [](int n) { return std::to_string(n); };
    // Each side's result is its count as text: cells for the grids, lines for the sheets. A side
    // that left out a lesson in its count would give a different text.
    bench::compare(
        "bookinggrid", 3, [&] { bench::Stopwatch c; const int n = oursGrid(tt); return c.run(counted(n)); },
        [&] { bench::Stopwatch c; const int n = bareGrid(raw, tt); return c.run(counted(n)); },
        std::to_string(kTeachers * kWeeks) + " week draws of 60,000 lessons");
    bench::compare(
        "daysheet", 3, [&] { bench::Stopwatch c; const int n = oursSheet(tt, teachers); return c.run(counted(n)); },
        [&] { bench::Stopwatch c; const int n = bareSheet(raw, tt, teachers); return c.run(counted(n)); },
        std::to_string(kWeeks) + " day sheets");
    return bench::exitCode();
}
