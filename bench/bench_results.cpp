// The exam results road at its sizes. "RATIO reader": a 200,000-line reader file of a TYT
// exam read, cut into its fields and transferred into the result rows, against a plain loop
// that reads the same file and cuts the same fields into std::string arrays. "RATIO
// save_results": 20,000 new result rows through the write pass in its batch, against bare
// prepared inserts of the same values in one transaction. Each side's peak memory beside.

#include "core/globals.h"
#include "core/opf.h"
#include "exams/model.h"
#include "exams/reader_file.h"
#include "exams/results_save.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 200000;
constexpr int kSaveRows = 20000;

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
    double seconds = 1e9;
    long peak = 0;
};

double since(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void useTyt()
{
    core::resetGlobals();
    core::g().ak_kurum_a = 1;
    core::g().ak_sinav = 2;
    core::g().ak_sinif = 12;
    core::g().ak_sinav_id = 57;
    core::g().sql_sele1 = QStringLiteral("sele_1_2023");
    sinav::r_atama();
}

QList<platform::ColumnDef> resultColumns()
{
    QList<platform::ColumnDef> cols{platform::ColumnDef::numeric(QStringLiteral("sira"), 5)};
    for (const auto& c : platform::schema::find(QStringLiteral("sele_1_2023"))->columns)
        cols << platform::schema::localColumn(c);
    return cols;
}

// The reader file: name, number, class, school, department, identity, phone, booklet and
// four answer strings of 50, in code page 1254, CR LF after each line.
QString makeReaderFile(const QString& dir)
{
    const QString path = QDir(dir).filePath(QStringLiteral("tyt.txt"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    const char* letters = "ABCDE ";
    QByteArray line;
    for (int i = 0; i < kLines; ++i) {
        line.clear();
        QByteArray name = QByteArray("\xDE\x45VVAL YILMAZ ") + QByteArray::number(i);
        line += name.leftJustified(20, ' ', true);
        line += QByteArray::number(i % 100000).rightJustified(5, '0');
        line += QByteArray("12-") + char('A' + i % 6) + ' ';
        line += QByteArray::number(i % 7).leftJustified(3, ' ');
        line += "SAY";
        line += QByteArray("1234567").append(QByteArray::number(i % 10000).rightJustified(4, '0'));
        line += "5321234567 ";
        line += char('A' + i % 4);
        for (int k = 0; k < 200; ++k) line += letters[(i * 7 + k * 3) % 6];
        line += "\r\n";
        f.write(line);
    }
    return path;
}

Run ourReader(const QString& path)
{
    useTyt();
    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    const sinav::ReadFields fields = sinav::readFields(sinav::defaultReaderLayout());
    platform::ResultSet lines;
    QString error;
    if (!sinav::readLines(path, fields, lines, &error)) std::fprintf(stderr, "%s\n", qPrintable(error));
    const int tick = lines.columnIndex(u"secim");
    std::vector<int> all(size_t(lines.rowCount()));
    for (int r = 0; r < lines.rowCount(); ++r) all[size_t(r)] = r;
    lines.setNumbers(tick, all, 1);  // "Tümü İşaretli"
    platform::ResultSet sele1(resultColumns());
    const int added = sinav::transferLines(lines, fields, sele1);
    Run run{since(t0), peakKiB()};
    if (added != kLines) std::fprintf(stderr, "reader: %d lines transferred\n", added);
    return run;
}

Run plainReader(const QString& path)
{
    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    static const int widths[] = {20, 5, 5, 3, 3, 11, 11, 1, 50, 50, 50, 50};
    constexpr int kFields = 12;
    std::vector<std::string> columns[kFields];
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t at = 0;
        for (int i = 0; i < kFields; ++i) {
            columns[i].push_back(at < line.size() ? line.substr(at, widths[i]) : std::string());
            at += widths[i];
        }
    }
    Run run{since(t0), peakKiB()};
    if (columns[0].size() != std::size_t(kLines)) std::fprintf(stderr, "plain: %zu lines\n", columns[0].size());
    return run;
}

struct Db {
    QTemporaryDir dir;
    std::unique_ptr<platform::Connection> c;
    Db()
    {
        c = platform::Connection::openSqlite(QDir(dir.path()).filePath(QStringLiteral("b.db")));
        c->createTable(*platform::schema::find(QStringLiteral("sele_1_2023")), QStringLiteral("sele_1_2023"));
    }
};

// Scored rows as the write pass finds them after a scoring run.
void fillScored(platform::ResultSet& rs)
{
    rs.setColumns(resultColumns());
    rs.reserve(kSaveRows);
    const int skayit = rs.columnIndex(u"skayit"), isim = rs.columnIndex(u"isim"), cev = rs.columnIndex(u"testcev1"),
              net = rs.columnIndex(u"testnet1"), puan = rs.columnIndex(u"puan10"), ogno = rs.columnIndex(u"ogno");
    for (int i = 0; i < kSaveRows; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, isim, QStringLiteral("ÖĞRENCİ %1").arg(i));
        rs.setValue(r, ogno, QString::number(i));
        rs.setValue(r, cev, QStringLiteral("ABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDEABCDE"));
        rs.setValue(r, net, QVariant::fromValue(platform::Decimal::fromRaw(123456)));
        rs.setValue(r, puan, QVariant::fromValue(platform::Decimal::fromRaw(3125000)));
        rs.setValue(r, skayit, 1);
    }
}

Run ourSave()
{
    Db db;
    useTyt();
    core::g().baglanti = std::move(db.c);
    platform::ResultSet rs;
    fillScored(rs);
    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    const sinav::SaveOutcome out = sinav::writeResults(rs);
    Run run{since(t0), peakKiB()};
    if (out.counts.succeeded != kSaveRows) std::fprintf(stderr, "save: %d rows stored\n", out.counts.succeeded);
    core::resetGlobals();
    return run;
}

Run bareSave()
{
    Db db;
    useTyt();
    platform::ResultSet rs;
    fillScored(rs);
    // The same columns and values, bound straight to one prepared insert.
    const auto pairs0 = sinav::resultPairs(rs, 0);
    QStringList cols, marks;
    // Each value read straight from its column; the exam's own numbers as they stand.
    std::vector<int> from;
    for (const auto& p : pairs0) {
        cols << p.first;
        const bool fixed = p.first == u"sinav_id" || p.first == u"ak_sinav_" || p.first == u"ak_sinif_";
        from.push_back(fixed ? -1 : rs.columnIndex(p.first));
    }
    cols << QStringLiteral("id16") << QStringLiteral("darum_a") << QStringLiteral("sezon");
    for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
    QSqlDatabase raw = db.c->database();
    resetPeak();
    const auto t0 = std::chrono::steady_clock::now();
    raw.transaction();
    {
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO sele_1_2023 (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
        for (int r = 0; r < kSaveRows; ++r) {
            int i = 0;
            for (int k = 0; k < int(from.size()); ++k) {
                QVariant v = from[size_t(k)] >= 0 ? rs.value(r, from[size_t(k)]) : pairs0[k].second;
                if (v.isNull()) v = 0;
                else if (v.metaType().id() == qMetaTypeId<platform::Decimal>()) v = v.value<platform::Decimal>().toDouble();
                q.bindValue(i++, v);
            }
            q.bindValue(i++, QStringLiteral(" 5 323A09:07:03"));
            q.bindValue(i++, 1);
            q.bindValue(i++, 2023);
            q.exec();
        }
    }
    raw.commit();
    Run run{since(t0), peakKiB()};
    core::resetGlobals();
    return run;
}

void BM_Reader(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeReaderFile(dir.path());
    for (auto _ : state) benchmark::DoNotOptimize(ourReader(path).seconds);
}
void BM_PlainReader(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = makeReaderFile(dir.path());
    for (auto _ : state) benchmark::DoNotOptimize(plainReader(path).seconds);
}
void BM_SaveResults(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(ourSave().seconds);
}
void BM_BareSave(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(bareSave().seconds);
}
BENCHMARK(BM_Reader)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReader)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveResults)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSave)->Iterations(1)->Unit(benchmark::kMillisecond);

void keepBest(Run& best, const Run& r)
{
    best.seconds = std::min(best.seconds, r.seconds);
    best.peak = std::max(best.peak, r.peak);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Interleaved rounds; the best of each side, so a passing disturbance does not decide it.
    QTemporaryDir dir;
    const QString path = makeReaderFile(dir.path());
    Run ours, plain;
    for (int i = 0; i < 3; ++i) {
        keepBest(ours, ourReader(path));
        keepBest(plain, plainReader(path));
    }
    std::printf("RATIO reader %.3f  (%d lines: %.1f ms against %.1f ms; peak memory %.1f MiB against %.1f MiB)\n",
                ours.seconds / plain.seconds, kLines, ours.seconds * 1e3, plain.seconds * 1e3, ours.peak / 1024.0,
                plain.peak / 1024.0);

    Run save, bare;
    for (int i = 0; i < 3; ++i) {
        keepBest(save, ourSave());
        keepBest(bare, bareSave());
    }
    std::printf("RATIO save_results %.3f  (%d rows: %.1f ms against %.1f ms; peak memory %.1f MiB against %.1f MiB)\n",
                save.seconds / bare.seconds, kSaveRows, save.seconds * 1e3, bare.seconds * 1e3, save.peak / 1024.0,
                bare.peak / 1024.0);
    return 0;
}
