// How the engine grows with the institution: each piece of work runs at a small and a large
// size on a database seeded once a size, three rounds each, and prints the best time ("TIME
// <name>/<size> <ms> ms (processor <ms> ms)") and the highest peak memory ("MEMORY
// <name>/<size> <MiB>", the process's high-water mark set back before the work), then the
// growth of the processor time from the small size to the large one beside the growth of the
// size ("GROWTH <name> <time ratio> for <size ratio>"): on a shared machine the wall time of
// a long run grows with the load.
//  - class_filter: the register's class filter over a loaded register (10,000 / 100,000
//    students): three classes in turn, each set and the list walked once as the grid shows
//    it; the slowest of the three.
//  - accounts: the account report over 5,000 / 50,000 students with 23 rows each.
//  - hub: the multi-exam hub's reads and a preparation with every exam ticked over 120,000 /
//    600,000 result rows (40 exams).
// Run one piece alone with its name as the first argument, and at one size with that size
// as the second.

#include "accounting/reports.h"
#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "exam_reports/rapor0.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/decimal.h"
#include "platform/table/resultset.h"
#include "platform/text/formats.h"
#include "students/register.h"
#include "hub_seed.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Processor time of this thread, in ms: on a machine shared with other work the wall time of
// a long run grows with the load, this far less.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
double cpuSpent = 0;  // of the last timed piece of work

void fail(const QSqlQuery& q)
{
    std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
    std::exit(1);
}

struct Db {
    QTemporaryDir dir;
    QString file;
    std::unique_ptr<platform::Connection> conn;
    explicit Db(const char* name, std::initializer_list<const char*> tables)
    {
        file = QDir(dir.path()).filePath(QString::fromLatin1(name));
        conn = platform::Connection::openSqlite(file);
        for (const char* t : tables)
            conn->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
    }
};

void baseGlobals()
{
    core::resetGlobals();
    platform::CursorRegistry::instance().closeAll();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
}

void report(const char* name, int size, double ms, double cpu, double mib)
{
    std::printf("TIME %s/%d %.1f ms (processor %.1f ms)\n", name, size, ms, cpu);
    std::printf("MEMORY %s/%d %.1f\n", name, size, mib);
    std::fflush(stdout);
}

void growth(const char* name, double smallMs, double largeMs, int smallSize, int largeSize)
{
    std::printf("GROWTH %s %.2f for %.0f (processor time)\n", name, largeMs / smallMs, double(largeSize) / smallSize);
    std::fflush(stdout);
}

// ---- the register's class filter

const QStringList kFirst{"AYŞE", "MEHMET", "ÇAĞLA", "İSMAİL", "ŞULE", "ÖMER", "ÜMİT", "IŞIL", "ZEYNEP", "CAN", "GÜL", "EMRE"};
const QStringList kLast{"YILMAZ", "ÖZTÜRK", "ŞAHİN", "ÇELİK", "DEMİR", "KAYA", "AK", "İNCE", "GÜNEŞ", "ARSLAN"};

std::unique_ptr<Db> classFilterSeed(int students)
{
    auto db = std::make_unique<Db>("register.db", std::initializer_list<const char*>{"wwogrenciler", "wwdemirbas", "wwsinif1"});
    Db& d = *db;
    {
        QSqlDatabase raw = d.conn->database();
        raw.transaction();
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, no, sinif, sinif1, sinif2, ogrtel2, ogradr1, darum_a, sezon, "
                                 "kes_sil_ad) VALUES (?,?,?,?,?,?,?,1,2023,0)"));
        for (int i = 0; i < students; ++i) {
            q.bindValue(0, kFirst[i % kFirst.size()] + u' ' + kLast[(i / 7) % kLast.size()] + u' ' + QString::number(i));
            q.bindValue(1, QString::number(i + 1).rightJustified(10));
            q.bindValue(2, QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5)));
            q.bindValue(3, QStringLiteral("ETÜT %1").arg(i % 30));
            q.bindValue(4, QString());
            q.bindValue(5, QStringLiteral("0532%1").arg(i, 7, 10, QChar(u'0')));
            q.bindValue(6, QStringLiteral("Cad. %1 No %2").arg(i % 500).arg(i % 91));
            if (!q.exec()) fail(q);
        }
        raw.commit();
    }
    return db;
}

double classFilterMs(Db& d, double* mib)
{
    baseGlobals();
    auto& G = core::g();
    G.ak_kosul_a_s = QStringLiteral("darum_a = :ak_kurum_a AND kes_sil_ad = 0 AND sezon = :ak_sezon");
    G.baglanti = platform::Connection::openSqlite(d.file);
    if (students::loadRegister() != u"*") std::fprintf(stderr, "register failed: %s\n", qPrintable(G.hata));
    platform::ResultSet& rs = platform::cursor(students::kStudents);
    // The first class in the grid's order, then another: the user picks one, then the next.
    double worst = 0;
    cpuSpent = 0;
    *mib = bench::peakMiB([&] {
        for (const char* cls : {"10-B", "ETÜT 7", "11-C"}) {
            const auto t0 = Clock::now();
            const double c0 = cpuMs();
            students::setClassFilter(rs, QString::fromUtf8(cls));
            long walked = 0;
            for (int p = 0; p < rs.count(); ++p) walked += rs.rowAt(p);
            if (walked < 0) std::abort();
            worst = std::max(worst, msSince(t0));
            cpuSpent = std::max(cpuSpent, cpuMs() - c0);
            if (std::getenv("SCALE_DETAIL")) std::printf("  %s %.2f ms, %d rows\n", cls, msSince(t0), rs.count());
        }
    });
    platform::CursorRegistry::instance().closeAll();
    core::resetGlobals();
    return worst;
}

// ---- the account report

std::unique_ptr<Db> accountsSeed(int students)
{
    auto db = std::make_unique<Db>("accounts.db", std::initializer_list<const char*>{"wwogrenciler", "wwmuhasebe", "wwdemirbas"});
    Db& d = *db;
    {
        QSqlDatabase raw = d.conn->database();
        raw.transaction();
        QSqlQuery s(raw), m(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, no, sinif, kes_sil_ad, darum_a, sezon, ogrtel2, ogradr1) "
                                 "VALUES (?, ?, ?, 0, 1, 2023, '05321112233', 'Cad. 1')"));
        m.prepare(QStringLiteral("INSERT INTO wwmuhasebe (rec_ogr, tarih, islem, miktar, tahsil, ucret_id, darum_a, sezon) "
                                 "VALUES (?, ?, ?, ?, ?, '1', 1, 2023)"));
        for (int i = 1; i <= students; ++i) {
            s.addBindValue(QStringLiteral("ÖĞRENCİ %1").arg(i));
            s.addBindValue(QString::number(i));
            s.addBindValue(QStringLiteral("10-%1").arg(QChar(u'A' + i % 5)));
            if (!s.exec()) fail(s);
            auto row = [&](const QDate& day, const char* kind, const char* miktar, const char* tahsil) {
                m.addBindValue(i);
                m.addBindValue(platform::dateText(day));
                m.addBindValue(QString::fromLatin1(kind));
                m.addBindValue(QString::fromLatin1(miktar));
                m.addBindValue(QString::fromLatin1(tahsil));
                if (!m.exec()) fail(m);
            };
            const QDate start(2023, 9, 1 + i % 20);
            row(start, "PESIN", "2000", "0");
            for (int k = 1; k <= 12; ++k) row(start.addMonths(k), "TAXIT", i % 2 ? "1010.50" : "1063", "0");
            for (int k = 0; k < 10; ++k) row(start.addMonths(k), "ODEME", "0", i % 3 ? "950" : "1050");
        }
        raw.commit();
    }
    return db;
}

double accountsMs(Db& d, double* mib)
{
    baseGlobals();
    auto& G = core::g();
    G.ak_kosul_c = QStringLiteral("darum_a = :ak_kurum_a AND sezon = :ak_sezon");
    G.baglanti = platform::Connection::openSqlite(d.file);
    double ms = 0;
    *mib = bench::peakMiB([&] {
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        if (!accounting::loadAccountReport(0, 1, QDate(2024, 6, 15)))
            std::fprintf(stderr, "report failed: %s\n", qPrintable(G.hata));
        ms = msSince(t0);
        cpuSpent = cpuMs() - c0;
        platform::CursorRegistry::instance().closeAll();
    });
    core::resetGlobals();
    return ms;
}

// ---- the multi-exam hub

constexpr int kExams = 40;

std::unique_ptr<Db> hubSeed(int students)
{
    auto db = std::make_unique<Db>("hub.db", std::initializer_list<const char*>{"wwogrenciler", "sinavlar2023", "sele_1_2023"});
    bench::seedHub(db->conn->database(), students, kExams);
    return db;
}

// KURUM_BENCH_KEEP=folder keeps a copy of the merged table file there, as <name>.ktb: what
// two builds of the hub wrote, to compare.
void keepMerged(const QString& name)
{
    const QString folder = qEnvironmentVariable("KURUM_BENCH_KEEP");
    if (folder.isEmpty()) return;
    const QString to = QDir(folder).filePath(name + QStringLiteral(".ktb"));
    QFile::remove(to);
    if (!QFile::copy(sinav::mergedTablePath(), to)) std::fprintf(stderr, "could not keep %s\n", qPrintable(to));
}

double hubMs(Db& d, double* mib)
{
    baseGlobals();
    auto& G = core::g();
    core::setWorkdir(d.dir.path());
    G.baglanti = platform::Connection::openSqlite(d.file);
    double ms = 0;
    *mib = bench::peakMiB([&] {
        const auto t0 = Clock::now();
        const double c0 = cpuMs();
        if (!sinav::rapor0_oku()) std::fprintf(stderr, "read failed: %s\n", qPrintable(G.hata));
        G.ak_sinav = 1;
        G.ak_sinif = 7;
        sinav::sinsindegisti(1, 7);
        sinav::tumunuIsaretle(true);
        if (!sinav::onhazirlik()) std::fprintf(stderr, "preparation failed: %s\n", qPrintable(G.hata));
        ms = msSince(t0);
        cpuSpent = cpuMs() - c0;
        keepMerged(QStringLiteral("hub_%1").arg(platform::cursor(QStringLiteral("cur_ogrenci")).count()));
        if (std::getenv("SCALE_DETAIL"))
            std::printf("  hub rows %d, result rows %.1f MiB, merged rows %.1f MiB\n",
                        platform::cursor(QStringLiteral("cur_sele1_3")).count(),
                        double(platform::cursor(QStringLiteral("cur_sele1")).memoryUsed()) / 1048576.0,
                        double(platform::cursor(QStringLiteral("cur_sele1_3")).memoryUsed()) / 1048576.0);
        platform::CursorRegistry::instance().closeAll();
    });
    core::resetGlobals();
    return ms;
}

struct Piece {
    const char* name;
    std::unique_ptr<Db> (*seed)(int);
    double (*run)(Db&, double*);
    int small, large;
    const char* unit;
};

// The best time of a few rounds on one seeded database (the machine may be shared), and the
// highest peak memory of them.
void measure(const Piece& p, int size, double* cpu)
{
    const std::unique_ptr<Db> d = p.seed(size);
    d->conn.reset();
    double best = 0, bestCpu = 0, mib = 0;
    for (int round = 0; round < 3; ++round) {
        double m = 0;
        const double t = p.run(*d, &m);
        best = round == 0 ? t : std::min(best, t);
        bestCpu = round == 0 ? cpuSpent : std::min(bestCpu, cpuSpent);
        mib = std::max(mib, m);
    }
    report(p.name, size, best, bestCpu, mib);
    *cpu = bestCpu;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const Piece pieces[] = {
        {"class_filter", classFilterSeed, classFilterMs, 10000, 100000, "students"},
        {"accounts", accountsSeed, accountsMs, 5000, 50000, "students"},
        {"hub", hubSeed, hubMs, 3000, 15000, "students (40 exams each)"},
    };
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Piece& p : pieces) {
        if (!only.isEmpty() && only != QLatin1String(p.name)) continue;
        std::printf("%s: %d and %d %s\n", p.name, p.small, p.large, p.unit);
        double small = 0, large = 0;
        if (argc > 2) {  // one size alone, for a profiler
            measure(p, std::atoi(argv[2]), &small);
            continue;
        }
        measure(p, p.small, &small);
        measure(p, p.large, &large);
        growth(p.name, small, large, p.small, p.large);
    }
    return 0;
}
