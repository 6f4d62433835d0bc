// Opening the per-lesson reports over 100,000 wwdevam rows of 2,500 students: the reads,
// the report's working rows, the full list and the counts per student, against a bare query
// of the same rows and a plain loop that counts the same marks per student.
// Ends with "RATIO attendance <ours / bare>" and the peak memory.

#include "attendance/attendance.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "support.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {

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
        raw.transaction();
        QSqlQuery s(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (no, adisoyadi, sinif, darum_a, sezon, kes_sil_ad) VALUES (?,?,?,1,2023,0)"));
        for (int i = 0; i < kStudents; ++i) {
            s.bindValue(0, QString::number(1000 + i));
            s.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(i));
            s.bindValue(2, QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5)));
            s.exec();
        }
        static const char16_t* const kinds[] = {u"Devamsız", u"Geç", u"İzinli", u"Yarım Gün", u"Etüt", u"Diğer"};
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO wwdevam (no, adisoyadi, sinif, derstar, ogr_id, darum_a, sezon, dev1, ders1, dev3, ders3, "
                                 "dev7, ders7) VALUES (?,?,?,?,?,1,2023,?,?,?,?,?,?)"));
        const QDate start(2023, 9, 1);
        for (int i = 0; i < kRows; ++i) {
            const int st = i % kStudents;
            q.bindValue(0, QString::number(1000 + st));
            q.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(st));
            q.bindValue(2, QStringLiteral("%1-%2").arg(9 + st % 4).arg(QChar(u'A' + st % 5)));
            q.bindValue(3, start.addDays(i / kStudents).toString(QStringLiteral("yyyy-MM-dd 00:00:00.000")));
            q.bindValue(4, st + 1);
            q.bindValue(5, QString::fromUtf16(kinds[i % 6]));
            q.bindValue(6, QStringLiteral("MATEMATİK"));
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

int oursLines = 0, bareLines = 0;

double ours()
{
    core::resetGlobals();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    G.baglanti = platform::Connection::openSqlite(db().file);
    const auto t0 = Clock::now();
    attendance::LessonReportData data;
    if (!attendance::readLessonReport(data)) std::fprintf(stderr, "read failed\n");
    const double read = secondsSince(t0);
    const platform::ResultSet list = attendance::lessonReportList(data, {});
    const double listed = secondsSince(t0);
    const platform::ResultSet counts = attendance::lessonReportCounts(list);
    const double s = secondsSince(t0);
    std::printf("  open %.0f ms, list %.0f ms, counts %.0f ms\n", read * 1000, (listed - read) * 1000, (s - listed) * 1000);
    oursLines = counts.count();
    G.baglanti.reset();
    return s;
}

// The same marks counted the plain way: one query, a hash of students, a loop.
double bare()
{
    auto c = platform::Connection::openSqlite(db().file);
    const auto t0 = Clock::now();
    QSqlDatabase raw = c->database();
    QHash<qint64, QString> names;
    {
        QSqlQuery s(raw);
        s.setForwardOnly(true);
        s.exec(QStringLiteral("SELECT rec_no, adisoyadi FROM wwogrenciler WHERE darum_a = 1 AND sezon = 2023"));
        while (s.next()) names.insert(s.value(0).toLongLong(), s.value(1).toString());
    }
    const QStringList kinds{QStringLiteral("Devamsız"), QStringLiteral("Geç"), QStringLiteral("İzinli"),
                            QStringLiteral("Yarım Gün"), QStringLiteral("Etüt"), QStringLiteral("Yarım Gün")};
    QHash<qint64, std::array<int, 7>> counts;
    QSqlQuery q(raw);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM wwdevam WHERE darum_a = 1 AND sezon = 2023"));
    const QSqlRecord rec = q.record();
    std::array<int, 13> dev{};
    for (int h = 1; h <= 12; ++h) dev[size_t(h)] = rec.indexOf(QStringLiteral("dev%1").arg(h));
    const int ogr = rec.indexOf(QStringLiteral("ogr_id"));
    while (q.next()) {
        const qint64 id = q.value(ogr).toLongLong();
        if (!names.contains(id)) continue;
        auto& c12 = counts[id];
        for (int h = 1; h <= 12; ++h) {
            const QString k = q.value(dev[size_t(h)]).toString().trimmed();
            if (k.isEmpty()) continue;
            const int i = int(kinds.indexOf(k));
            ++c12[size_t(i < 0 ? 6 : i == 5 ? 4 : i + 1)];
        }
    }
    const double s = secondsSince(t0);
    bareLines = int(counts.size());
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
    db();
    // Both sides give the number of students counted.
    bench::compare(
        "attendance", 3, [] { const double s = ours(); return bench::Run{s, std::to_string(oursLines)}; },
        [] { const double s = bare(); return bench::Run{s, std::to_string(bareLines)}; });
    return bench::exitCode();
}
