// The row writer against a bare prepared SQLite insert of the same rows, and reading rows
// into a result set. Ends with "RATIO writer <ours / bare>".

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
#include <chrono>
#include <cstdio>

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
    return 0;
}
