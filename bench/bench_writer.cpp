// The row writer against a bare prepared SQLite insert of the same rows, and reading rows
// into a result set. Ends with "RATIO writer <ours / bare>" (a commit a row on both sides)
// and "RATIO writer_batch <ours / bare>": the rows in one WriteBatch (a savepoint a row)
// against bare prepared inserts in one transaction, each with the peak memory of its side.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kRows = 10000;

const platform::schema::Table& table()
{
    static const platform::schema::Table t{
        QStringLiteral("bench_yaz"), false,
        {platform::schema::identity(QStringLiteral("rec_no")), platform::schema::varchar(QStringLiteral("adi"), 30),
         platform::schema::varchar(QStringLiteral("tel"), 15), platform::schema::numeric(QStringLiteral("tutar"), 10, 2),
         platform::schema::numeric(QStringLiteral("kes_sil_ad"), 3), platform::schema::varchar(QStringLiteral("id16"), 16),
         platform::schema::numeric(QStringLiteral("sezon"), 4), platform::schema::numeric(QStringLiteral("darum_a"), 5)},
        QStringLiteral("bench")};
    return t;
}

struct Db {
    QTemporaryDir dir;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        c = platform::Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
        c->createTable(table(), table().name);
    }
};

double writerSeconds()
{
    Db db;
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().baglanti = std::move(db.c);
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRows; ++i) {
        core::g().alanlar = {{QStringLiteral("adi"), QStringLiteral("Öğrenci %1").arg(i)},
                             {QStringLiteral("tel"), QStringLiteral("5321234567")},
                             {QStringLiteral("tutar"), QVariant::fromValue(platform::Decimal::fromInt(i))},
                             {QStringLiteral("kes_sil_ad"), 0}};
        core::g().sql_yer = 0;
        opf::sql_yaz(table().name);
    }
    auto t1 = std::chrono::steady_clock::now();
    core::resetGlobals();
    return std::chrono::duration<double>(t1 - t0).count();
}

// Peak resident memory of the process in KiB since the last resetPeak().
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Run {
    double seconds = 0;
    long peak = 0;
};

Run batchSeconds()
{
    Db db;
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().baglanti = std::move(db.c);
    resetPeak();
    auto t0 = std::chrono::steady_clock::now();
    int failed = 0;
    {
        opf::WriteBatch batch;
        for (int i = 0; i < kRows; ++i) {
            core::g().alanlar = {{QStringLiteral("adi"), QStringLiteral("Öğrenci %1").arg(i)},
                                 {QStringLiteral("tel"), QStringLiteral("5321234567")},
                                 {QStringLiteral("tutar"), QVariant::fromValue(platform::Decimal::fromInt(i))},
                                 {QStringLiteral("kes_sil_ad"), 0}};
            core::g().sql_yer = 0;
            opf::sql_yaz(table().name);
            if (core::g().hata != u"0") ++failed;
        }
        if (!batch.commit()) failed += batch.rows();
    }
    auto t1 = std::chrono::steady_clock::now();
    const long peak = peakKiB();
    core::resetGlobals();
    if (failed) std::fprintf(stderr, "writer_batch: %d rows failed\n", failed);
    return {std::chrono::duration<double>(t1 - t0).count(), peak};
}

Run bareBatchSeconds()
{
    Db db;
    QSqlDatabase raw = db.c->database();
    resetPeak();
    auto t0 = std::chrono::steady_clock::now();
    raw.transaction();
    {
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO bench_yaz (adi, tel, tutar, kes_sil_ad, id16, darum_a, sezon) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < kRows; ++i) {
            q.bindValue(0, QStringLiteral("Öğrenci %1").arg(i));
            q.bindValue(1, QStringLiteral("5321234567"));
            q.bindValue(2, i);
            q.bindValue(3, 0);
            q.bindValue(4, QStringLiteral(" 5 323A09:07:03"));
            q.bindValue(5, 1);
            q.bindValue(6, 2023);
            q.exec();
        }
    }
    raw.commit();
    auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), peakKiB()};
}

double bareSeconds()
{
    Db db;
    QSqlDatabase raw = db.c->database();
    QSqlQuery q(raw);
    q.prepare(QStringLiteral("INSERT INTO bench_yaz (adi, tel, tutar, kes_sil_ad, id16, darum_a, sezon) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kRows; ++i) {
        q.bindValue(0, QStringLiteral("Öğrenci %1").arg(i));
        q.bindValue(1, QStringLiteral("5321234567"));
        q.bindValue(2, i);
        q.bindValue(3, 0);
        q.bindValue(4, QStringLiteral(" 5 323A09:07:03"));
        q.bindValue(5, 1);
        q.bindValue(6, 2023);
        q.exec();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

void BM_Writer(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(writerSeconds());
}
void BM_BareInsert(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bareSeconds());
}

void BM_ReadIntoResultSet(benchmark::State& state)
{
    Db db;
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().baglanti = std::move(db.c);
    for (int i = 0; i < kRows; ++i) {
        core::g().alanlar = {{QStringLiteral("adi"), QStringLiteral("Öğrenci %1").arg(i)},
                             {QStringLiteral("tutar"), QVariant::fromValue(platform::Decimal::fromInt(i))}};
        core::g().sql_yer = 0;
        opf::sql_yaz(table().name);
    }
    for (auto _ : state) {
        platform::ResultSet rs;
        core::g().baglanti->query(QStringLiteral("SELECT * FROM bench_yaz"), {}, rs, &table());
        benchmark::DoNotOptimize(rs.count());
    }
    core::resetGlobals();
}

BENCHMARK(BM_Writer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInsert)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_WriterBatch(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(batchSeconds().seconds);
}
void BM_BareInsertBatch(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bareBatchSeconds().seconds);
}

BENCHMARK(BM_WriterBatch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareInsertBatch)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoResultSet)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The ratio over three alternating runs, so a passing disturbance does not decide it.
    double ours = 0, bare = 0;
    for (int i = 0; i < 3; ++i) {
        ours += writerSeconds();
        bare += bareSeconds();
    }
    std::printf("RATIO writer %.3f\n", ours / bare);

    // Interleaved rounds; the best of each side, so a passing disturbance does not decide it.
    Run bestOurs{1e9, 0}, bestBare{1e9, 0};
    for (int i = 0; i < 7; ++i) {
        const Run o = batchSeconds();
        const Run b = bareBatchSeconds();
        if (o.seconds < bestOurs.seconds) bestOurs.seconds = o.seconds;
        if (b.seconds < bestBare.seconds) bestBare.seconds = b.seconds;
        bestOurs.peak = std::max(bestOurs.peak, o.peak);
        bestBare.peak = std::max(bestBare.peak, b.peak);
    }
    std::printf("RATIO writer_batch %.3f  (%d rows: %.1f ms against %.1f ms; peak memory %.1f MiB against %.1f MiB)\n",
                bestOurs.seconds / bestBare.seconds, kRows, bestOurs.seconds * 1e3, bestBare.seconds * 1e3,
                bestOurs.peak / 1024.0, bestBare.peak / 1024.0);
    return 0;
}
