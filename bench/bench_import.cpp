// The spreadsheet import of students: a 5,000-row Excel 5.0 workbook read and checked into
// the preview and imported in one batch of the row writer into an empty register, against a
// bare read of the same workbook with the sheet reader and bare prepared INSERTs of the same
// values in one transaction. Ends with "RATIO import <ours / bare>" and the peak memory of
// each side; the sides run in turns and the best of each counts.

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "students/student_import.h"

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

constexpr int kRows = 5000;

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

// Slots A..E: name, number, class, mobile, address; F the level (a number).
students::ImportMap benchMap()
{
    students::ImportMap m{};
    m[0] = 1;
    m[1] = 4;
    m[2] = 6;
    m[3] = 11;
    m[4] = 12;
    m[5] = 7;
    return m;
}

QString makeWorkbook(const QString& dir)
{
    using platform::ColumnDef;
    platform::ResultSet rs({ColumnDef::text("a", 0), ColumnDef::text("b", 0), ColumnDef::text("c", 0), ColumnDef::text("d", 0),
                            ColumnDef::text("e", 0), ColumnDef::numeric("f", 2)});
    rs.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci Çağrı %1").arg(i));
        rs.setValue(r, 1, QString::number(1000 + i));
        rs.setValue(r, 2, QStringLiteral("%1-%2").arg(9 + i % 4).arg(QChar(u'A' + i % 5)));
        rs.setValue(r, 3, QStringLiteral("53%1").arg(10000000 + i));
        rs.setValue(r, 4, QStringLiteral("Şehit Ömer Sok. No %1 Kat 2").arg(i));
        rs.setValue(r, 5, 9 + i % 4);
    }
    const QString path = QDir(dir).filePath(QStringLiteral("ogrenciler.xls"));
    QString error;
    if (!platform::sheet::writeExcel5(rs, path, &error)) std::fprintf(stderr, "workbook: %s\n", qPrintable(error));
    return path;
}

struct Db {
    QTemporaryDir dir;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        c = platform::Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
        const platform::schema::Table* t = platform::schema::find(QStringLiteral("wwogrenciler"));
        c->createTable(*t, t->name);
    }
};

Run ours(const QString& path)
{
    Db db;
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().baglanti = std::move(db.c);
    resetPeak();
    auto t0 = std::chrono::steady_clock::now();
    QString error;
    auto wb = platform::sheet::Workbook::open(path, &error);
    platform::ResultSet preview;
    const students::ImportMap map = benchMap();
    students::ImportResult res;
    if (wb && students::fillPreview(wb->sheet(0), map, 1, preview, &error)) res = students::importStudents(preview, map);
    auto t1 = std::chrono::steady_clock::now();
    const long peak = peakKiB();
    if (res.saved != kRows) std::fprintf(stderr, "import: %d of %d rows saved %s\n", res.saved, kRows, qPrintable(error));
    core::resetGlobals();
    return {std::chrono::duration<double>(t1 - t0).count(), peak};
}

Run bare(const QString& path)
{
    Db db;
    QSqlDatabase raw = db.c->database();
    resetPeak();
    auto t0 = std::chrono::steady_clock::now();
    auto wb = platform::sheet::Workbook::open(path);
    const platform::sheet::Sheet& s = wb->sheet(0);
    raw.transaction();
    {
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO wwogrenciler (adisoyadi, no, sinif, ogrtel2, ogradr1, seviye, okul, sezon23, "
                                 "kes_sil_ad, id16, darum_a, sezon) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int r = 1; r < s.rowCount(); ++r) {
            for (int c = 0; c < 5; ++c) q.bindValue(c, s.text(r, c));
            q.bindValue(5, s.cell(r, 5));
            q.bindValue(6, QStringLiteral("001"));
            q.bindValue(7, 1);
            q.bindValue(8, 0);
            q.bindValue(9, QStringLiteral(" 5 323A09:07:03"));
            q.bindValue(10, 1);
            q.bindValue(11, 2023);
            q.exec();
        }
    }
    raw.commit();
    auto t1 = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(t1 - t0).count(), peakKiB()};
}

QString& workbookPath()
{
    static QString p;
    return p;
}

void BM_Import(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ours(workbookPath()).seconds);
}
void BM_BareReadInsert(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bare(workbookPath()).seconds);
}
BENCHMARK(BM_Import)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReadInsert)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    workbookPath() = makeWorkbook(dir.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Run bestOurs{1e9, 0}, bestBare{1e9, 0};
    for (int i = 0; i < 5; ++i) {
        const Run o = ours(workbookPath());
        const Run b = bare(workbookPath());
        bestOurs.seconds = std::min(bestOurs.seconds, o.seconds);
        bestBare.seconds = std::min(bestBare.seconds, b.seconds);
        bestOurs.peak = std::max(bestOurs.peak, o.peak);
        bestBare.peak = std::max(bestBare.peak, b.peak);
    }
    std::printf("RATIO import %.3f  (%d rows: %.1f ms against %.1f ms; peak memory %.1f MiB against %.1f MiB)\n",
                bestOurs.seconds / bestBare.seconds, kRows, bestOurs.seconds * 1e3, bestBare.seconds * 1e3,
                bestOurs.peak / 1024.0, bestBare.peak / 1024.0);
    return 0;
}
