// The multi-exam report hub over 40 exams of one type and level with 120,000 result rows of
// 3,000 students: its three reads and a preparation with all 40 ticked, against a bare query
// of the same rows into plain structs and a loop doing the same merge.
// Ends with "RATIO hub <ours / bare>", the peak memory and the merged file's write apart.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "exam_reports/rapor0.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "platform/table/table_stream.h"
#include "support.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <sys/resource.h>

namespace {

constexpr int kStudents = 3000;
constexpr int kExams = 40;

struct Db {
    QTemporaryDir dir;
    QString file;
    Db()
    {
        file = QDir(dir.path()).filePath(QStringLiteral("hub.db"));
        auto c = platform::Connection::openSqlite(file);
        for (const char* t : {"wwogrenciler", "sinavlar2023", "sele_1_2023"})
            c->createTable(*platform::schema::find(QString::fromLatin1(t)), QString::fromLatin1(t));
        QSqlDatabase raw = c->database();
        raw.transaction();
        QSqlQuery s(raw);
        s.prepare(QStringLiteral("INSERT INTO wwogrenciler (no, adisoyadi, sinif, seviye, darum_a, sezon, sezon23, kes_sil_ad) "
                                 "VALUES (?,?,?,7,1,2023,1,0)"));
        for (int i = 0; i < kStudents; ++i) {
            s.bindValue(0, QString::number(1000 + i));
            s.bindValue(1, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(i));
            s.bindValue(2, QStringLiteral("7-%1").arg(QChar(u'A' + i % 5)));
            s.exec();
        }
        QSqlQuery e(raw);
        e.prepare(QStringLiteral("INSERT INTO sinavlar2023 (tarih, sinavadi, ak_sinav_, ak_sinif_, darum_a, sezon, test1a, test2a, "
                                 "test3a, test4a, test5a, test6a) VALUES (?,?,1,7,1,2023,?,?,?,?,?,?)"));
        for (int x = 0; x < kExams; ++x) {
            e.bindValue(0, QStringLiteral("%1.03.2023").arg(1 + x % 28, 2, 10, QChar(u'0')));
            e.bindValue(1, QStringLiteral("DENEME SINAVI %1").arg(x + 1));
            for (int t = 0; t < 6; ++t) e.bindValue(2 + t, QStringLiteral("ABCDABCDABCDABCDABCD").left(20 - x % 3));
            e.exec();
        }
        QStringList cols{QStringLiteral("isim"), QStringLiteral("sinif"), QStringLiteral("okul"), QStringLiteral("ogno"),
                         QStringLiteral("ca"), QStringLiteral("sinav_id"), QStringLiteral("ogr_id"), QStringLiteral("ak_sinav_"),
                         QStringLiteral("darum_a"), QStringLiteral("sezon")};
        for (int t = 1; t <= 6; ++t)
            cols << QStringLiteral("testd%1").arg(t) + u'0' << QStringLiteral("testy%1").arg(t) + u'0'
                 << QStringLiteral("testnet%1").arg(t);
        for (int p = 1; p <= 6; ++p) cols << QStringLiteral("puan%1").arg(p) + u'0' << QStringLiteral("sira%1").arg(p) + u'0';
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        QSqlQuery q(raw);
        q.prepare(QStringLiteral("INSERT INTO sele_1_2023 (%1) VALUES (%2)").arg(cols.join(u','), marks.join(u',')));
        for (int x = 0; x < kExams; ++x) {
            for (int st = 0; st < kStudents; ++st) {
                int k = 0;
                q.bindValue(k++, QStringLiteral("ÖĞRENCİ %1 ŞAHİN").arg(st));
                q.bindValue(k++, QStringLiteral("7-%1").arg(QChar(u'A' + st % 5)));
                q.bindValue(k++, QStringLiteral("MERKEZ"));
                q.bindValue(k++, QString::number(1000 + st));
                q.bindValue(k++, QStringLiteral("A"));
                q.bindValue(k++, x + 1);
                q.bindValue(k++, st + 1);
                q.bindValue(k++, 1);
                q.bindValue(k++, 1);
                q.bindValue(k++, 2023);
                for (int t = 1; t <= 6; ++t) {
                    q.bindValue(k++, (st + t) % 20);
                    q.bindValue(k++, (st * t) % 5);
                    q.bindValue(k++, double((st + t) % 20) - double((st * t) % 5) / 3.0);
                }
                for (int p = 1; p <= 6; ++p) {
                    q.bindValue(k++, 200.0 + (st * p) % 300 + 0.125);
                    q.bindValue(k++, 1 + (st * 7 + p) % kStudents);
                }
                if (!q.exec()) {
                    std::fprintf(stderr, "insert failed: %s\n", qPrintable(q.lastError().text()));
                    std::exit(1);
                }
            }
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

int oursRows = 0, bareRows = 0;
double writeSeconds = 0;

double ours()
{
    core::resetGlobals();
    platform::CursorRegistry::instance().closeAll();
    auto& G = core::g();
    G.ak_kurum_a = 1;
    G.ak_sezon = 2023;
    G.ak_kosul_a = QStringLiteral("darum_a = :ak_kurum_a");
    opf::sezonislem();
    core::setWorkdir(db().dir.path());
    G.baglanti = platform::Connection::openSqlite(db().file);
    const auto t0 = Clock::now();
    if (!sinav::rapor0_oku()) std::fprintf(stderr, "read failed: %s\n", qPrintable(G.hata));
    const double read = secondsSince(t0);
    G.ak_sinav = 1;
    G.ak_sinif = 7;
    sinav::sinsindegisti(1, 7);
    sinav::tumunuIsaretle(true);
    if (!sinav::onhazirlik()) std::fprintf(stderr, "preparation failed: %s\n", qPrintable(G.hata));
    const double s = secondsSince(t0);
    const platform::ResultSet& m = platform::cursor(QStringLiteral("cur_sele1_3"));
    oursRows = m.count();
    const auto w0 = Clock::now();
    platform::streamTableFile(m, QDir(db().dir.path()).filePath(QStringLiteral("again.ktb")));
    writeSeconds = secondsSince(w0);
    std::printf("  reads %.0f ms, preparation %.0f ms (file write included)\n", read * 1000, (s - read) * 1000);
    G.baglanti.reset();
    return s;
}

// The same rows read into plain structs and merged by a loop.
struct Row {
    std::array<QString, 8> text;   // okul sinif bolum ogno isim ca kimlikno telefon
    std::array<double, 110> num{};
};

double bare()
{
    auto c = platform::Connection::openSqlite(db().file);
    const auto t0 = Clock::now();
    QSqlDatabase raw = c->database();
    std::vector<QStringList> students;
    {
        QSqlQuery s(raw);
        s.setForwardOnly(true);
        s.exec(QStringLiteral("SELECT rec_no, no, adisoyadi, sinif, seviye, okul, bolum FROM wwogrenciler WHERE darum_a = 1 AND sezon23 = 1 "
                              "ORDER BY adisoyadi"));
        while (s.next())
            students.push_back({s.value(0).toString(), s.value(1).toString(), s.value(2).toString(), s.value(3).toString()});
    }
    struct Exam {
        qint64 rec = 0;
        QString tarih, ad;
    };
    std::vector<Exam> exams;
    {
        QSqlQuery s(raw);
        s.setForwardOnly(true);
        s.exec(QStringLiteral("SELECT * FROM sinavlar2023 WHERE darum_a = 1 AND sezon = 2023 ORDER BY rec_no"));
        while (s.next())
            exams.push_back({s.value(QStringLiteral("rec_no")).toLongLong(), s.value(QStringLiteral("tarih")).toString(),
                             s.value(QStringLiteral("sinavadi")).toString()});
    }
    static const char* const kText[] = {"okul", "sinif", "bolum", "ogno", "isim", "ca", "kimlikno", "telefon"};
    static const int kWidth[] = {5, 10, 5, 10, 25, 1, 11, 11};
    std::unordered_map<qint64, std::vector<Row>> byExam;
    QSqlQuery q(raw);
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM sele_1_2023 WHERE sinav_id IN (SELECT rec_no FROM sinavlar2023 WHERE darum_a = 1 AND sezon = 2023)"));
    const QSqlRecord rec = q.record();
    std::array<int, 8> ti{};
    for (int i = 0; i < 8; ++i) ti[size_t(i)] = rec.indexOf(QLatin1String(kText[i]));
    std::vector<int> ni;
    for (int t = 1; t <= 6; ++t) {
        for (const char* k : {"testd%1", "testy%1"}) ni.push_back(rec.indexOf(QString::fromLatin1(k).arg(t) + u'0'));
        ni.push_back(rec.indexOf(QStringLiteral("testnet%1").arg(t)));
        for (int s = 1; s <= 4; ++s)
            for (const char* k : {"testd%1", "testy%1"}) ni.push_back(rec.indexOf(QString::fromLatin1(k).arg(t * 10 + s)));
    }
    for (int p = 1; p <= 6; ++p) {
        for (const char* k : {"puan%1", "sira%1"}) ni.push_back(rec.indexOf(QString::fromLatin1(k).arg(p) + u'0'));
        ni.push_back(rec.indexOf(QStringLiteral("sira%1").arg(p) + u'3'));
    }
    const int exam = rec.indexOf(QStringLiteral("sinav_id")), type = rec.indexOf(QStringLiteral("ak_sinav_"));
    while (q.next()) {
        if (q.value(type).toInt() != 1) continue;
        Row r;
        for (int i = 0; i < 8; ++i) r.text[size_t(i)] = q.value(ti[size_t(i)]).toString().left(kWidth[i]);
        for (size_t i = 0; i < ni.size() && i < r.num.size(); ++i) r.num[i] = q.value(ni[i]).toDouble();
        byExam[q.value(exam).toLongLong()].push_back(std::move(r));
    }
    std::vector<Row> merged;
    std::vector<std::pair<QString, QString>> dates;
    for (const Exam& e : exams) {
        auto it = byExam.find(e.rec);
        if (it == byExam.end()) continue;
        for (const Row& r : it->second) {
            merged.push_back(r);
            dates.emplace_back(e.tarih, e.ad.left(15));
        }
    }
    const double s = secondsSince(t0);
    bareRows = int(merged.size()) + int(students.size()) * 0;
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
    // Both sides give the number of merged rows. The preparation writes the merged table to
    // its file; the plain loop writes nothing: the same write, timed apart, is printed too.
    double write = 1e300;
    const bench::Comparison c = bench::compare(
        "hub", 3,
        [&] {
            const double s = ours();
            write = std::min(write, writeSeconds);
            return bench::Run{s, std::to_string(oursRows)};
        },
        [] { const double s = bare(); return bench::Run{s, std::to_string(bareRows)}; });
    std::printf("hub: ratio without the file write %.3f\n", (c.ours - write) / c.reference);
    return bench::exitCode();
}
