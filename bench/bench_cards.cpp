// Bulk result cards: 2,000 TYT cards of kind 3 (a page each, with the student's topic table)
// to PDF along the bulk form's road (topic cursors, karnekonu2 once a student, the layout
// sss_karne4_konu2, the report writer), against painting the same texts at the same places
// directly with QPainter into a QPdfWriter, the topic counts made by a plain loop. The sides
// run in turns, several rounds each; the figure is the ratio of their medians.
// Prints "RATIO cards <writer time / direct time>", then the peak memory of a 200-card and a
// 2,000-card run.

#include "core/globals.h"
#include "exam_reports/result_cards.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/topic_cursors.h"
#include "platform/db/schema.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

using core::g;
using namespace platform;
using namespace platform::report;

namespace {

constexpr int kCards = 2000;
constexpr int kFewCards = 200;
constexpr int kRounds = 3;
constexpr int kTopicsPerTest = 8;

QString dir()
{
    static QTemporaryDir d;
    return d.path();
}

QString layoutsDir() { return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../layouts"); }

QList<ColumnDef> declared(const QString& table)
{
    QList<ColumnDef> cols;
    if (const auto* t = schema::find(table))
        for (const auto& c : t->columns) cols << schema::localColumn(c);
    return cols;
}

const char kLetters[] = "ABCDE";

// The exam: type 2, keys in all slots, a topic every few questions.
void setUpExam()
{
    g().ak_sinav = 2;
    sinav::selectTables(2);
    ResultSet& exam = cursor(QStringLiteral("cur_sinav"));
    exam.setColumns(declared(QStringLiteral("sinavlar2023")));
    const int r = exam.appendRow();
    for (int t = 1; t <= 4; ++t) {
        QString a, b;
        for (int q = 0; q < 50; ++q) {
            a += QLatin1Char(kLetters[(q + t) % 5]);
            b += QLatin1Char(kLetters[(q * 3 + t) % 5]);
        }
        exam.setValue(r, exam.columnIndex(QStringLiteral("test%1a").arg(t)), a);
        exam.setValue(r, exam.columnIndex(QStringLiteral("test%1b").arg(t)), b);
    }
    exam.setCurrent(r);
    g().ak_sinav_id = 9;
    g().ak_sinav_ad = QStringLiteral("TYT DENEME 3");
    g().ak_sinav_tar = QStringLiteral("05.04.2023");
    g().ak_kurum = QStringLiteral("ÖRNEK EĞİTİM KURUMLARI");
    sinav::konudosyayap();  // no connection: sorsay without topics, filled below
    ResultSet& s = cursor(QStringLiteral("sorsay"));
    const int konu = s.columnIndex(u"konu_ana"), test = s.columnIndex(u"testno"), bkit = s.columnIndex(u"b_kit"),
              akit = s.columnIndex(u"a_kit");
    for (int x = 0; x < s.rowCount(); ++x) {
        const int t = int(s.number(x, test).wholePart()), a = int(s.number(x, akit).wholePart());
        s.setValue(x, konu, QStringLiteral("Konu %1.%2 Şekiller ve Çözümleme").arg(t).arg(a % kTopicsPerTest + 1));
        s.setValue(x, bkit, a);
    }
    sinav::karnekonuyap();
}

ResultSet results(int n)
{
    QList<ColumnDef> cols = declared(QStringLiteral("sele_1_2023"));
    cols << ColumnDef::numeric(QStringLiteral("sira"), 6, 0);
    ResultSet rs(cols);
    rs.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, rs.columnIndex(u"isim"), QStringLiteral("Öğrenci Şükrü Çağlayan %1").arg(i));
        rs.setValue(r, rs.columnIndex(u"sinif"), QStringLiteral("12-%1").arg(QChar(u'A' + i % 6)));
        rs.setValue(r, rs.columnIndex(u"ogno"), QString::number(1000 + i));
        rs.setValue(r, rs.columnIndex(u"ca"), i % 2 ? QStringLiteral("B") : QStringLiteral("A"));
        for (int t = 1; t <= 4; ++t) {
            QString ans;
            for (int q = 0; q < 50; ++q) ans += QLatin1Char(kLetters[(q * (i % 7 + 1) + t) % 5]);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testcev%1").arg(t)), ans);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testd%1").arg(t) + u'0'), 10 + (i + t) % 20);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testy%1").arg(t) + u'0'), (i * t) % 10);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testnet%1").arg(t)), 10 + (i + t) % 20 - ((i * t) % 10) / 4.0);
        }
        for (int p = 1; p <= 4; ++p) {
            rs.setValue(r, rs.columnIndex(QStringLiteral("puan%1").arg(p) + u'0'), 250 + (i * 13 + p) % 200);
            rs.setValue(r, rs.columnIndex(QStringLiteral("sira%1").arg(p) + u'0'), 1 + (i * 31 + p) % n);
        }
    }
    return rs;
}

ResultSet& sinav1(int n)
{
    static std::map<int, ResultSet> sets;
    auto it = sets.find(n);
    if (it == sets.end()) it = sets.emplace(n, results(n)).first;
    ResultSet& s = cursor(QStringLiteral("sinav1"));
    s = it->second;
    s.goFirst();
    return s;
}

bool writeWithWriter(int n, const QString& path, QString* err)
{
    sinav1(n);
    exam_reports::preparePrint(3, {QStringLiteral("Veli İmzası")});
    auto layout = Layout::open(layoutsDir(), QStringLiteral("webyazici1s\\sss_karne4_konu2"), err);
    if (!layout) return false;
    Renderer r(std::move(*layout));
    r.setDataSource(QStringLiteral("sinav1"));
    return r.renderToPdf(path, err) && r.pageCount() == n;
}

// The same texts at the same places, painted directly; topic counts by a plain loop.
void paintDirectly(int n, const QString& path)
{
    const ResultSet& rs = sinav1(n);
    static const Layout layout = *Layout::open(layoutsDir(), QStringLiteral("webyazici1s\\sss_karne4_konu2"));
    struct Place {
        QRectF rect;
        bool right;
        double size;
        bool bold;
    };
    std::vector<Place> places;
    const double m = layout.leftMargin();
    for (const Object& o : layout.objects())
        if (o.type == ObjectType::Field || o.type == ObjectType::Label)
            places.push_back({QRectF(m + o.hpos, m + o.vpos, o.width, o.height), o.align == Align::Right, o.fontSize > 0 ? o.fontSize : 10,
                              bool(o.fontStyle & FontStyle::Bold)});
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF());
    w.setResolution(1200);
    QPainter p(&w);
    const double s = 1200.0 / kUnitsPerInch;
    std::map<std::pair<double, bool>, QFont> fonts;
    auto font = [&](double size, bool bold) -> const QFont& {
        auto it = fonts.find({size, bold});
        if (it == fonts.end()) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(size);
            f.setBold(bold);
            f.setStyleStrategy(QFont::PreferNoShaping);
            it = fonts.emplace(std::make_pair(size, bold), f).first;
        }
        return it->second;
    };
    const ResultSet& g1 = cursor(QStringLiteral("gecici1"));
    const int wa = g1.columnIndex(u"wa"), wb = g1.columnIndex(u"wb"), ka = g1.columnIndex(u"wkonua"), kb = g1.columnIndex(u"wkonub"),
              wt = g1.columnIndex(u"wtest");
    std::vector<QString> keysA, keysB, topicsA, topicsB, tests;
    for (int x = 0; x < g1.rowCount(); ++x) {
        keysA.push_back(g1.text(x, wa));
        keysB.push_back(g1.text(x, wb));
        topicsA.push_back(g1.text(x, ka).trimmed());
        topicsB.push_back(g1.text(x, kb).trimmed());
        tests.push_back(g1.text(x, wt).trimmed());
    }
    const int isim = rs.columnIndex(u"isim"), ca = rs.columnIndex(u"ca");
    for (int i = 0; i < rs.rowCount(); ++i) {
        if (i > 0) w.newPage();
        // Topic counts: a map from (test, topic) to correct, wrong, empty.
        QString answers;
        for (int t = 1; t <= 4; ++t) answers += rs.text(i, rs.columnIndex(QStringLiteral("testcev%1").arg(t))).leftJustified(50, u' ');
        const bool b = rs.text(i, ca).trimmed() == u"B";
        std::map<QString, std::array<int, 3>> counts;
        for (size_t x = 0; x < keysA.size(); ++x) {
            const QString& topic = b ? topicsB[x] : topicsA[x];
            if (topic.isEmpty()) continue;
            auto& c = counts[tests[x] + u' ' + topic];
            const QChar k = (b ? keysB[x] : keysA[x]).value(0), a = answers.value(int(x));
            if (a == k) ++c[0];
            else if (a >= u'A' && a <= u'E') ++c[1];
            else ++c[2];
        }
        std::vector<QString> texts{g().ak_kurum, QStringLiteral("SINAV SONUÇ KARNESİ"), exam_reports::examTypeLine(),
                                   exam_reports::examLine(), rs.text(i, isim).trimmed()};
        for (int t = 1; t <= 4; ++t)
            texts.insert(texts.end(), {g().r_dersler[size_t(t)][6].trimmed(), QStringLiteral("( 40 soru)"), QStringLiteral("12"),
                                       QStringLiteral("3"), QStringLiteral(" 11.25")});
        for (const auto& [topic, c] : counts) {
            texts.push_back(topic);
            texts.push_back(QStringLiteral("%1 %2 %3  %%4").arg(c[0], 3).arg(c[1], 3).arg(c[2], 3).arg(100.0 * c[0] / (c[0] + c[1] + c[2]), 6, 'f', 2));
        }
        for (size_t k = 0; k < texts.size() && k < places.size(); ++k) {
            const Place& pl = places[k];
            p.setFont(font(pl.size, pl.bold));
            const QRectF r(pl.rect.x() * s, pl.rect.y() * s, pl.rect.width() * s, pl.rect.height() * s);
            p.drawText(r, (pl.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, texts[k]);
        }
    }
    p.end();
}

void BM_Cards(benchmark::State& state)
{
    for (auto _ : state) {
        QString err;
        if (!writeWithWriter(kCards, dir() + QStringLiteral("/cards.pdf"), &err)) state.SkipWithError(err.toUtf8().constData());
    }
}

void BM_DirectPainting(benchmark::State& state)
{
    for (auto _ : state) paintDirectly(kCards, dir() + QStringLiteral("/direct.pdf"));
}

double peakMiB(const std::function<void()>& work)
{
    malloc_trim(0);
    {
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
    }
    work();
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}
    std::map<std::string, std::vector<double>> times;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            times[name.substr(0, name.find('/'))].push_back(r.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUpExam();
    sinav1(kFewCards);
    sinav1(kCards);
    QString err;
    bool ok = true;
    const double few = peakMiB([&] { ok = writeWithWriter(kFewCards, dir() + QStringLiteral("/m1.pdf"), &err) && ok; });
    const double many = peakMiB([&] { ok = writeWithWriter(kCards, dir() + QStringLiteral("/m2.pdf"), &err) && ok; });
    if (!ok) std::fprintf(stderr, "cards failed: %s\n", err.toUtf8().constData());
    QFile::remove(dir() + QStringLiteral("/m1.pdf"));
    QFile::remove(dir() + QStringLiteral("/m2.pdf"));

    for (int round = 1; round <= kRounds; ++round) {
        auto cards = [] { return benchmark::RegisterBenchmark("BM_Cards/round", BM_Cards); };
        auto direct = [] { return benchmark::RegisterBenchmark("BM_DirectPainting/round", BM_DirectPainting); };
        for (benchmark::internal::Benchmark* b : round % 2 ? std::vector{cards(), direct()} : std::vector{direct(), cards()})
            b->Arg(round)->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double cards = median(reporter.times["BM_Cards"]);
    const double direct = median(reporter.times["BM_DirectPainting"]);
    if (cards > 0 && direct > 0) std::printf("RATIO cards %.3f\n", cards / direct);
    std::printf("MEMORY cards peak MiB: %d cards %.1f, %d cards %.1f (x%.2f)\n", kFewCards, few, kCards, many,
                few > 0 ? many / few : 0.0);
    return ok ? 0 : 1;
}
