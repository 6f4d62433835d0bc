// The multi-exam report hub over 40 exams of one type and level with 120,000 result rows of
// 3,000 students: its three reads and a preparation with all 40 ticked, against the same
// reads through SQLite's own interface into plain structs and a loop doing the same merge.
// Both sides give a digest of the merged rows, the level's students and its classes.
// Ends with "RATIO hub <ours / reference>", the peak memory and the merged file's write apart.

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "exam_reports/rapor0.h"
#include "platform/db/connection.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "platform/table/table_stream.h"
#include "hub_seed.h"
#include "support.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QLocale>
#include <QTemporaryDir>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>
#include <unordered_map>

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
        bench::seedHub(c->database(), kStudents, kExams);
    }
};

Db& db()
{
    static Db d;
    return d;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// What both sides compare: the merged rows' texts and numbers, the level's students and
// classes. The merged columns that come from the result row, with their widths (texts) and
// decimals (numbers).
struct Merged {
    std::vector<std::pair<std::string, int>> texts{{"okul", 5}, {"sinif", 10}, {"bolum", 5},   {"ogno", 10},
                                                   {"isim", 25}, {"ca", 1},     {"kimlikno", 11}, {"telefon", 11}};
    std::vector<std::pair<std::string, int>> numbers;
    Merged()
    {
        for (int t = 1; t <= 6; ++t) {
            const std::string n = std::to_string(t);
            numbers.insert(numbers.end(), {{"testd" + n + "0", 0}, {"testy" + n + "0", 0}, {"testnet" + n, 2}});
            for (int s = 1; s <= 4; ++s) numbers.insert(numbers.end(), {{"testd" + n + char('0' + s), 0}, {"testy" + n + char('0' + s), 0}});
        }
        for (int p = 1; p <= 6; ++p) numbers.push_back({"puan" + std::to_string(p) + "0", 3});
        for (int p = 1; p <= 6; ++p)
            numbers.insert(numbers.end(), {{"sira" + std::to_string(p) + "0", 0}, {"sira" + std::to_string(p) + "3", 0}});
        numbers.insert(numbers.end(), {{"kat_3", 0}, {"kat_5", 0}, {"ogr_id", 0}, {"sinav_id", 0}});
    }
};
const Merged& merged()
{
    static const Merged m;
    return m;
}

using bench::Digest;

std::string oursOutput;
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
    const auto w0 = Clock::now();
    platform::streamTableFile(m, QDir(db().dir.path()).filePath(QStringLiteral("again.ktb")));
    writeSeconds = secondsSince(w0);
    // KURUM_BENCH_KEEP=folder keeps a copy of the merged table file there: what two builds of
    // the hub wrote, to compare.
    if (const QString keep = qEnvironmentVariable("KURUM_BENCH_KEEP"); !keep.isEmpty()) {
        const QString to = QDir(keep).filePath(QStringLiteral("hub.ktb"));
        QFile::remove(to);
        if (!QFile::copy(sinav::mergedTablePath(), to)) std::fprintf(stderr, "could not keep %s\n", qPrintable(to));
    }
    Digest d;
    std::vector<int> tc, nc;
    for (const auto& [name, width] : merged().texts) tc.push_back(m.columnIndex(QString::fromStdString(name)));
    for (const auto& [name, decimals] : merged().numbers) nc.push_back(m.columnIndex(QString::fromStdString(name)));
    const int cTarih = m.columnIndex(u"tarih"), cAd = m.columnIndex(u"sinavadi");
    for (int r : m.view()) {
        d.text(m.text(r, cTarih).toStdString());
        d.text(m.text(r, cAd).toStdString());
        for (int c : tc) d.text(m.text(r, c).toStdString());
        for (int c : nc) d.number(m.number(r, c).raw() / (platform::Decimal::kOne / 1000));
    }
    oursOutput = std::to_string(m.count()) + " merged rows, digest " + std::to_string(d.h) + ", " +
                 std::to_string(platform::cursor(QStringLiteral("cur_ogrenci_2")).count()) + " students, " +
                 std::to_string(platform::cursor(QStringLiteral("siniflar")).count()) + " classes";
    std::printf("  reads %.0f ms, preparation %.0f ms (file write included)\n", read * 1000, (s - read) * 1000);
    G.baglanti.reset();
    return s;
}

// The first `n` characters of UTF-8 text.
std::string_view leftChars(std::string_view s, int n)
{
    std::size_t at = 0;
    for (int k = 0; k < n && at < s.size(); ++k) {
        ++at;
        while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
    }
    return s.substr(0, at);
}

std::string cellText(sqlite3_stmt* q, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
    return t ? std::string(t, std::size_t(sqlite3_column_bytes(q, i))) : std::string();
}

// A number cell in thousandths, rounded (halves away from zero) to `decimals` as the merged
// column keeps it; null is 0.
std::int64_t cellNumber(sqlite3_stmt* q, int i, int decimals)
{
    if (sqlite3_column_type(q, i) == SQLITE_NULL) return 0;
    if (sqlite3_column_type(q, i) == SQLITE_INTEGER) return sqlite3_column_int64(q, i) * 1000;
    const std::int64_t tenThousandths = std::llround(sqlite3_column_double(q, i) * 10000.0);
    std::int64_t unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    const std::int64_t half = unit / 2, kept = (tenThousandths + (tenThousandths < 0 ? -half : half)) / unit * unit;
    return kept / 10;
}

// The reference: the three reads through SQLite's own interface, of the columns the hub reads
// (the answers too, which the topic report counts), the level's students in name order with
// their classes, and the merge of the exams' rows in exam order, texts cut to the merged
// widths.
std::string bareOutput;

double bare()
{
    bench::Sqlite c(db().file);
    const auto t0 = Clock::now();
    const Merged& mm = merged();
    // The level's students, in Turkish name order, and their classes.
    std::vector<std::array<std::string, 6>> students;
    {
        sqlite3_stmt* s = c.prepare("SELECT rec_no, no, adisoyadi, sinif, seviye, okul, bolum FROM wwogrenciler "
                                    "WHERE darum_a = 1 AND sezon23 = 1 ORDER BY adisoyadi");
        while (sqlite3_step(s) == SQLITE_ROW)
            if (sqlite3_column_int(s, 4) == 7)
                students.push_back({cellText(s, 0), cellText(s, 1), cellText(s, 2), cellText(s, 3), cellText(s, 5), cellText(s, 6)});
        sqlite3_finalize(s);
    }
    QCollator turkish{QLocale(QLocale::Turkish, QLocale::Turkey)};
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(students.size());
    for (std::size_t i = 0; i < students.size(); ++i)
        keys.emplace_back(turkish.sortKey(QString::fromStdString(students[i][2])), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<std::array<std::string, 6>> level;
    level.reserve(students.size());
    for (const auto& k : keys) level.push_back(std::move(students[k.second]));
    std::set<std::string> classes;
    for (const auto& st : level) classes.insert(st[3]);
    // The season's exams of the type and level, in rec_no order.
    struct Exam {
        std::int64_t rec = 0;
        std::string tarih, ad;
    };
    std::vector<Exam> exams;
    {
        sqlite3_stmt* s = c.prepare("SELECT rec_no, tarih, sinavadi, ak_sinav_, ak_sinif_ FROM sinavlar2023 "
                                    "WHERE darum_a = 1 AND sezon = 2023 ORDER BY rec_no");
        while (sqlite3_step(s) == SQLITE_ROW)
            if (sqlite3_column_int(s, 3) == 1 && sqlite3_column_int(s, 4) == 7)
                exams.push_back({sqlite3_column_int64(s, 0), cellText(s, 1), cellText(s, 2)});
        sqlite3_finalize(s);
    }
    // The result rows, read once: the merged columns, the type and the answers.
    struct Row {
        std::array<std::string, 8> text;
        std::array<std::string, 6> answers;
        std::array<std::int64_t, 88> num{};
        std::int64_t type = 0;
    };
    std::string sql = "SELECT ak_sinav_";
    for (const auto& t : mm.texts) sql += ", " + t.first;
    for (const auto& n : mm.numbers) sql += ", " + n.first;
    for (int t = 1; t <= 6; ++t) sql += ", testcev" + std::to_string(t);
    sql += " FROM sele_1_2023 WHERE sinav_id IN (SELECT rec_no FROM sinavlar2023 WHERE darum_a = 1 AND sezon = 2023)";
    std::vector<Row> rows;
    {
        sqlite3_stmt* q = c.prepare(sql);
        const int nt = int(mm.texts.size()), nn = int(mm.numbers.size());
        while (sqlite3_step(q) == SQLITE_ROW) {
            Row& r = rows.emplace_back();
            r.type = sqlite3_column_int64(q, 0);
            for (int i = 0; i < nt; ++i) r.text[size_t(i)] = cellText(q, 1 + i);
            for (int i = 0; i < nn; ++i) r.num[size_t(i)] = cellNumber(q, 1 + nt + i, mm.numbers[size_t(i)].second);
            for (int i = 0; i < 6; ++i) r.answers[size_t(i)] = cellText(q, 1 + nt + nn + i);
        }
        sqlite3_finalize(q);
    }
    // The rows of the type by exam, then merged exam by exam.
    const std::size_t examAt = mm.numbers.size() - 1;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> byExam;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].type == 1) byExam[rows[i].num[examAt] / 1000].push_back(i);
    struct Out {
        std::string tarih, ad;
        std::array<std::string, 8> text;
        std::array<std::int64_t, 88> num;
    };
    std::vector<Out> out;
    std::size_t total = 0;
    for (const Exam& e : exams)
        if (auto it = byExam.find(e.rec); it != byExam.end()) total += it->second.size();
    out.reserve(total);
    for (const Exam& e : exams) {
        auto it = byExam.find(e.rec);
        if (it == byExam.end()) continue;
        const std::string tarih(leftChars(e.tarih, 12)), ad(leftChars(e.ad, 15));
        for (std::size_t i : it->second) {
            Out& o = out.emplace_back();
            o.tarih = tarih;
            o.ad = ad;
            for (std::size_t k = 0; k < 8; ++k) o.text[k] = leftChars(rows[i].text[k], mm.texts[k].second);
            o.num = rows[i].num;
        }
    }
    const double s = secondsSince(t0);
    Digest d;
    for (const Out& o : out) {
        d.text(o.tarih);
        d.text(o.ad);
        for (const std::string& t : o.text) d.text(t);
        for (std::int64_t n : o.num) d.number(n);
    }
    bareOutput = std::to_string(out.size()) + " merged rows, digest " + std::to_string(d.h) + ", " + std::to_string(level.size()) +
                 " students, " + std::to_string(classes.size()) + " classes";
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
            return bench::Run{s, oursOutput};
        },
        [] {
            const double s = bare();
            return bench::Run{s, bareOutput};
        },
        std::to_string(kExams) + " exams, " + std::to_string(kExams * kStudents) + " result rows");
    std::printf("hub: ratio without the file write %.3f\n", (c.ours - write) / c.reference);
    return bench::exitCode();
}
