// The scoring run of a TYT exam: 20,000 sheets in cur_sele1 matched by name against 20,000
// students of the level, then booklet guess, counts, nets, points, averages, group sizes and
// ranks through the engine; against a plain loop that does the same counting, nets, points
// and overall ranks on raw answer strings and integer arrays with the keys laid out per slot.
// Ends with "RATIO scoring <engine / plain>", the engine's time per sheet and peak memory.

#include "core/globals.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/scoring.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSheets = 20000;
constexpr int kTests = 4;
constexpr int kSlots = 50;
constexpr int kQuestions[kTests + 1] = {0, 40, 20, 40, 20};

const QStringList kFirst{"AYŞE", "MEHMET", "ÇAĞLA", "İSMAİL", "ŞULE", "ÖMER", "ÜMİT", "IŞIL", "ZEYNEP", "CAN"};
const QStringList kLast{"YILMAZ", "ÖZTÜRK", "ŞAHİN", "ÇELİK", "DEMİR", "KAYA", "AK", "İNCE", "GÜNEŞ", "ARSLAN"};
const QStringList kSyllable{"BA", "CE", "Dİ", "FO", "GÜ", "HA", "KE", "Lİ", "MO", "NU"};

QString nameOf(int i)
{
    // Unique names of letters only: first name, a made-up middle name from the digits, surname.
    QString mid;
    for (int k = i; k > 0 || mid.isEmpty(); k /= 10) mid += kSyllable[k % 10];
    return kFirst[i % kFirst.size()] + u' ' + mid + u' ' + kLast[(i / 10) % kLast.size()];
}

struct Data {
    platform::ResultSet sele1, students;
    sinav::Setup setup;
    std::array<std::array<std::string, kTests + 1>, 4> keys;  // booklet x test
    std::vector<std::array<std::string, kTests + 1>> answers;  // sheet x test
    std::vector<int> booklet;                                   // 0..3
};

Data& data()
{
    static Data d = [] {
        Data d;
        std::mt19937 rng(20231);
        const char16_t letters[] = u"ABCDE";
        auto& G = core::g();
        G.ak_sinav = 2;
        sinav::r_atama();

        platform::ResultSet exam;
        QList<platform::ColumnDef> ec;
        for (const auto& c : platform::schema::find(u"sinavlar2023")->columns) ec << platform::schema::localColumn(c);
        exam.setColumns(ec);
        const int er = exam.appendRow();
        for (int b = 0; b < 4; ++b)
            for (int t = 1; t <= kTests; ++t) {
                std::string k;
                for (int q = 0; q < kQuestions[t]; ++q) k += char(letters[rng() % 5]);
                d.keys[size_t(b)][size_t(t)] = k;
                exam.setValue(er, exam.columnIndex(QStringLiteral("test%1%2").arg(t).arg(QChar(u'a' + b))),
                              QString::fromLatin1(k.c_str()));
            }
        const sinav::QuestionIndex ix = sinav::buildIndex(exam, er, G.maxtest.toInt(), G.maxders.toInt(), G.r_ssdbf);
        G.dizina = ix.dizina;
        G.r_ssgercek = ix.gercek;
        G.brutsoru = ix.brutsoru;
        d.setup = sinav::Setup::fromGlobals();

        using platform::ColumnDef;
        d.students.setColumns({ColumnDef::numeric(QStringLiteral("rec_no"), 10, 0), ColumnDef::text(QStringLiteral("no"), 10),
                               ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                               ColumnDef::text(QStringLiteral("okul"), 8), ColumnDef::text(QStringLiteral("bolum"), 5),
                               ColumnDef::text(QStringLiteral("ogkimno"), 12), ColumnDef::numeric(QStringLiteral("girmedi"), 1, 0)});
        d.students.reserve(kSheets);
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.students.appendRow();
            d.students.setValue(r, 0, i + 1);
            d.students.setValue(r, 1, QString::number(1000 + i));
            d.students.setValue(r, 2, nameOf(i));
            d.students.setValue(r, 3, QStringLiteral("12-%1").arg(QChar(u'A' + i % 8)));
            d.students.setValue(r, 4, QStringLiteral("ŞUBE%1").arg(i % 5));
            d.students.setValue(r, 5, i % 2 ? QStringLiteral("SAY") : QStringLiteral("EA"));
            d.students.setValue(r, 6, QString::number(10000000000LL + i));
        }

        QList<platform::ColumnDef> rc;
        for (const auto& c : platform::schema::find(u"sele_1_2023")->columns) rc << platform::schema::localColumn(c);
        rc << ColumnDef::numeric(QStringLiteral("sira"), 6, 0);
        d.sele1.setColumns(rc);
        d.sele1.reserve(kSheets);
        const int cIsim = d.sele1.columnIndex(u"isim"), cCa = d.sele1.columnIndex(u"ca");
        d.answers.resize(kSheets);
        d.booklet.resize(kSheets);
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.sele1.appendRow();
            const int s = int((i * 7919LL) % kSheets);  // sheets in another order than the students
            QString name = nameOf(s);
            if (i % 10 == 3) {  // surname first: found by the turned-name pass
                const int x = int(name.lastIndexOf(u' '));
                name = name.mid(x + 1) + u' ' + name.left(x);
            }
            d.sele1.setValue(r, cIsim, name.left(25));
            const int b = int(rng() % 4);
            d.booklet[size_t(i)] = b;
            d.sele1.setValue(r, cCa, i % 10 == 5 ? QString() : QString(QChar(u'A' + b)));
            for (int t = 1; t <= kTests; ++t) {
                std::string a(size_t(kSlots), ' ');
                const std::string& key = d.keys[size_t(b)][size_t(t)];
                for (int q = 0; q < kQuestions[t]; ++q) {
                    const unsigned roll = rng() % 10;
                    a[size_t(q)] = roll < 6 ? key[size_t(q)] : roll < 8 ? char(letters[rng() % 5]) : ' ';
                }
                d.answers[size_t(i)][size_t(t)] = a;
                d.sele1.setValue(r, d.sele1.columnIndex(QStringLiteral("testcev%1").arg(t)), QString::fromLatin1(a.c_str()));
            }
        }
        return d;
    }();
    return d;
}

double engineSeconds()
{
    Data& d = data();
    platform::ResultSet sele1 = d.sele1;
    platform::ResultSet students = d.students;
    const auto t0 = std::chrono::steady_clock::now();
    sinav::hesapla(sele1, students, d.setup, sinav::ByName);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sele1.rowCount());
    return std::chrono::duration<double>(t1 - t0).count();
}

// The plain loop: counts per test and sub-lesson, nets in hundredths, the four TYT point
// kinds in thousandths, and the overall competition ranks of each kind.
double plainSeconds()
{
    Data& d = data();
    const sinav::Setup& s = d.setup;
    const size_t slots = s.dizina.size();
    std::array<std::vector<char>, 4> key;
    std::vector<int> test(slots), ders(slots);
    for (int b = 0; b < 4; ++b) {
        key[size_t(b)].resize(slots);
        for (size_t n = 0; n < slots; ++n) {
            const QString& k = s.dizina[n].key[size_t(b)];
            key[size_t(b)][n] = k.isEmpty() ? ' ' : char(k[0].unicode());
        }
    }
    for (size_t n = 0; n < slots; ++n) { test[n] = s.dizina[n].test; ders[n] = s.dizina[n].ders; }
    int q = 0;
    for (int t = 1; t <= kTests; ++t) q += s.gercek[size_t(t)][6];

    const auto t0 = std::chrono::steady_clock::now();
    const int n = kSheets;
    std::vector<std::array<int, 50>> counts(static_cast<size_t>(n));  // [t*10 + d*2 + (0 correct, 1 wrong)]
    std::vector<std::array<long long, 5>> nets(static_cast<size_t>(n)), points(static_cast<size_t>(n));
    std::vector<std::array<int, 5>> ranks(static_cast<size_t>(n));
    std::string answer(slots, ' ');
    for (int i = 0; i < n; ++i) {
        size_t p = 0;
        for (int t = 1; t <= kTests; ++t)
            for (int b = 0; b < kSlots; ++b) answer[p++] = d.answers[size_t(i)][size_t(t)][size_t(b)];
        const std::vector<char>& k = key[size_t(d.booklet[size_t(i)])];
        auto& c = counts[size_t(i)];
        c.fill(0);
        for (size_t m = 0; m < slots; ++m) {
            const char kc = k[m];
            if (kc < 'A' || kc > 'E') continue;
            const char a = answer[m];
            if (a < 'A' || a > 'E') continue;
            const int w = a == kc ? 0 : 1;
            ++c[size_t(test[m] * 10 + w)];
            if (ders[m]) ++c[size_t(test[m] * 10 + ders[m] * 2 + w)];
        }
        long long sum = 0;
        for (int t = 1; t <= kTests; ++t) {
            const long long num = (static_cast<long long>(c[size_t(t * 10)]) * 4 - c[size_t(t * 10 + 1)]) * 100;
            const long long net = (num >= 0 ? num + 2 : num - 2) / 4;
            nets[size_t(i)][size_t(t)] = net;
            sum += net;
        }
        auto& pt = points[size_t(i)];
        const long long tyt = 100000LL * q + 4000LL * sum;
        pt[1] = (tyt >= 0 ? tyt + q / 2 : tyt - q / 2) / q;
        pt[2] = 10 * (nets[size_t(i)][1] + nets[size_t(i)][2]);
        pt[3] = 10 * (nets[size_t(i)][3] + nets[size_t(i)][4]);
        pt[4] = 10 * sum;
    }
    std::vector<int> order(static_cast<size_t>(n));
    for (int p = 1; p <= 4; ++p) {
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return points[size_t(a)][size_t(p)] > points[size_t(b)][size_t(p)]; });
        for (size_t r = 0; r < order.size(); ++r)
            ranks[size_t(order[r])][size_t(p)] =
                r > 0 && points[size_t(order[r])][size_t(p)] == points[size_t(order[r - 1])][size_t(p)]
                    ? ranks[size_t(order[r - 1])][size_t(p)]
                    : int(r + 1);
    }
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ranks.data());
    return std::chrono::duration<double>(t1 - t0).count();
}

long peakKilobytes()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

void BM_Engine(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(engineSeconds());
}
void BM_Plain(benchmark::State& state)
{
    for (auto _ : state) state.SetIterationTime(plainSeconds());
}

BENCHMARK(BM_Engine)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Alternating runs, so a passing disturbance does not decide the ratio.
    double ours = 0, plain = 0;
    constexpr int kRuns = 5;
    for (int i = 0; i < kRuns; ++i) {
        ours += engineSeconds();
        plain += plainSeconds();
    }
    std::printf("engine: %.2f us per sheet (%d sheets)\n", ours / kRuns / kSheets * 1e6, kSheets);
    std::printf("peak memory: %ld kB\n", peakKilobytes());
    std::printf("RATIO scoring %.3f\n", ours / plain);
    return 0;
}
