// Bulk result cards: 2,000 TYT cards of kind 3 (a page each, with the student's topic table)
// to PDF along the bulk form's road (topic cursors, karnekonu2 once a student, the layout
// sss_karne4_konu2, the report writer), against painting the same texts at the same places
// directly with QPainter into a QPdfWriter, the topic counts made by a plain loop. The sides
// run in turns, several rounds each; the figure is the ratio of their best times.
// Prints "RATIO cards <writer time / direct time>", then the peak memory of a 200-card and a
// 2,000-card run.

#include "support.h"
#include "core/globals.h"
#include "exam_reports/result_cards.h"
#include "exams/exam_tables.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/report_functions.h"
#include "exams/topic_cursors.h"
#include "platform/db/schema.h"
#include "platform/report/functions.h"
#include "platform/report/layout.h"
#include "platform/report/renderer.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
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

using bench::peakMiB;

constexpr int kCards = 2000;
constexpr int kFewCards = 200;
constexpr int kRounds = 3;
constexpr int kTopicsPerTest = 15;  // 60 topics, about what a TYT topic bank gives an exam

// The folder is made at the first call and removed with its contents when the program exits, so
// both sides' PDFs can be left there after their rounds.
QString dir()
{
    static QTemporaryDir d;
    return d.path();
}

QString layoutsDir() { return QStringLiteral(KURUM_SOURCE_DIR "/layouts"); }

// A table the schema does not know gives an empty list, and a cursor built from it would then have
// no columns for the fills below.
QList<ColumnDef> declared(const QString& table)
{
    QList<ColumnDef> cols;
    if (const auto* t = schema::find(table))
        for (const auto& c : t->columns) cols << schema::localColumn(c);
    return cols;
}

// Indexes into this are taken modulo 5, so they stay on the five letters and never reach the
// closing null.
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
            // Booklet A steps one letter a question and booklet B three. For test 1 the A key
            // starts B, C, D and the B key B, E, C, so the two booklets need different answers.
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
        // The topic number runs from 1 to kTopicsPerTest and then repeats: question 1 gets topic
        // 2, question 14 topic 15, question 15 topic 1. The test number is part of the name, so
        // tests do not share topics.
        s.setValue(x, konu, QStringLiteral("Konu %1.%2 Şekiller ve Çözümleme").arg(t).arg(a % kTopicsPerTest + 1));
        // A question keeps its booklet A number in booklet B; just the key letters differ between
        // the booklets.
        s.setValue(x, bkit, a);
    }
    // Called last, once the topics and booklet B numbers are in sorsay.
    sinav::karnekonuyap();
}

// Each value is worked out from the row number, with nothing random, so both sides and every round
// get the same students.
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
            // The step through the letters changes with the student, which varies the number of
            // matches. Student 0 steps by 1 like the booklet A key and matches it everywhere;
            // student 1, on booklet B, steps by 2 against the key's 3 and matches at every fifth
            // question.
            for (int q = 0; q < 50; ++q) ans += QLatin1Char(kLetters[(q * (i % 7 + 1) + t) % 5]);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testcev%1").arg(t)), ans);
            // The zero is appended after arg() because "%10" inside the pattern would be read as
            // place marker 10. The counts are not taken from the answer letters above: for i = 3,
            // t = 2 they are 15 right and 6 wrong, a net of 13.5.
            rs.setValue(r, rs.columnIndex(QStringLiteral("testd%1").arg(t) + u'0'), 10 + (i + t) % 20);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testy%1").arg(t) + u'0'), (i * t) % 10);
            rs.setValue(r, rs.columnIndex(QStringLiteral("testnet%1").arg(t)), 10 + (i + t) % 20 - ((i * t) % 10) / 4.0);
        }
        for (int p = 1; p <= 4; ++p) {
            rs.setValue(r, rs.columnIndex(QStringLiteral("puan%1").arg(p) + u'0'), 250 + (i * 13 + p) % 200);
            // 31 shares no factor with 200 or 2,000, so within one score column each rank from 1
            // to n falls to exactly one student.
            rs.setValue(r, rs.columnIndex(QStringLiteral("sira%1").arg(p) + u'0'), 1 + (i * 31 + p) % n);
        }
    }
    return rs;
}

// Rows are built once per size and assigned afresh to the shared cursor sinav1, so a round does
// not start from what an earlier one left there. The reference returned is to that one cursor: a
// call with another n changes what it shows.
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

// Needs setUpExam() to have run. The layout is opened anew on each call, and a page count other
// than one per student counts as failure even when the PDF was written.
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

// The same texts at the same places, painted directly: the labels of the layout, its header
// and table cells computed in C++ (the cells by the exam library's own functions), and the
// topic lines from counts made by a plain loop.
void paintDirectly(int n, const QString& path)
{
    ResultSet& rs = sinav1(n);
    // Static, so the layout is loaded at the first call and reused in later rounds.
    static const Layout layout = *Layout::open(layoutsDir(), QStringLiteral("webyazici1s\\sss_karne4_konu2"));
    enum Kind { Text, Kurum, TypeLine, ExamLine, Student, Karne18, Puanlar, Katilim, Footer, TopicName, TopicCounts };
    // A field or label with its expression already sorted into a kind and its arguments parsed, so
    // the page loop switches on an enum and does not match strings for each student.
    struct Place {
        QRectF rect;
        int align;
        double size;
        bool bold;
        Kind kind;
        QString text;
        QVariantList args;
    };
    std::vector<Place> places;
    const double m = layout.leftMargin();
    // The back reference asks for a closing quote only if there was an opening one, so both
    // KARNE18("12", "D", 3) and KARNE18(12, "D", 3) match. The captured quote later decides
    // whether the first argument is passed as text or as an integer.
    static const QRegularExpression karne(QStringLiteral("^KARNE18\\((\"?)(\\d+)\\1, \"(\\w)\", (\\d)\\)$"));
    static const QRegularExpression puan(QStringLiteral("^r_puanlar\\((\\d)\\)$"));
    for (const Object& o : layout.objects()) {
        if (o.type != ObjectType::Field && o.type != ObjectType::Label) continue;
        // Everything starts as Text carrying its expression, which is what a label keeps; a size
        // of zero or less becomes 10 points.
        Place pl{QRectF(m + o.hpos, m + o.vpos, o.width, o.height), int(o.align), o.fontSize > 0 ? o.fontSize : 10,
                 bool(o.fontStyle & FontStyle::Bold), Text, o.expr, {}};
        if (o.type == ObjectType::Field) {
            const QString e = o.expr;
            if (e == u"ak_kurum") pl.kind = Kurum;
            else if (e == u"sinavbaslik()") pl.kind = TypeLine;
            else if (e == u"sinavsatir()") pl.kind = ExamLine;
            else if (e.startsWith(u"String(isim)")) pl.kind = Student;
            else if (e.startsWith(u"\"Katılım")) pl.kind = Katilim;
            else if (e.startsWith(u"altbilgi")) { pl.kind = Footer; pl.args << e.right(1).toInt(); }
            else if (e == u"karnekonuyaz_()") pl.kind = TopicName;
            else if (e == u"karnekonuyaz()") pl.kind = TopicCounts;
            else if (auto k = karne.match(e); k.hasMatch()) {
                pl.kind = Karne18;
                pl.args << (k.captured(1).isEmpty() ? QVariant(k.captured(2).toInt()) : QVariant(k.captured(2))) << k.captured(3)
                        << k.captured(4).toInt();
            } else if (auto p = puan.match(e); p.hasMatch()) {
                pl.kind = Puanlar;
                pl.args << p.captured(1).toInt();
            } else continue;  // karnekonu2() prints a blank
        }
        places.push_back(pl);
    }
    QPdfWriter w(path);
    w.setPageSize(QPageSize(QPageSize::A4));
    // With zero page margins the painter's origin is the corner of the paper; the places already
    // include the layout's margin.
    w.setPageMargins(QMarginsF());
    w.setResolution(1200);
    QPainter p(&w);
    // Turns layout units into device dots at the writer's 1,200 per inch; it must change together
    // with the resolution.
    const double s = 1200.0 / kUnitsPerInch;
    std::map<std::pair<double, bool>, QFont> fonts;
    // Makes each size and weight once. The reference stays good as more fonts are added, since a
    // std::map does not move its elements.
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
    // Parallel lists read once before the pages: index x is the same question in all five, and
    // also its position in a student's joined answers.
    std::vector<QString> keysA, keysB, topicsA, topicsB, tests;
    for (int x = 0; x < g1.rowCount(); ++x) {
        keysA.push_back(g1.text(x, wa));
        keysB.push_back(g1.text(x, wb));
        topicsA.push_back(g1.text(x, ka).trimmed());
        topicsB.push_back(g1.text(x, kb).trimmed());
        tests.push_back(g1.text(x, wt).trimmed());
    }
    const int isim = rs.columnIndex(u"isim"), sinif = rs.columnIndex(u"sinif"), ogno = rs.columnIndex(u"ogno"), ca = rs.columnIndex(u"ca");
    const QString* footers[] = {&g().altbilgi1, &g().altbilgi2, &g().altbilgi3, &g().altbilgi4};
    for (int i = 0; i < rs.rowCount(); ++i) {
        if (i > 0) w.newPage();
        rs.setCurrent(i);
        // The exam functions called below take no row argument, so both the cursor and the
        // report's current record are moved to this student first.
        platform::report::detail::setCurrent(&rs, i);
        QString answers;
        // Padding to 50 keeps a short test from shifting the next ones: test 2 always starts at
        // position 50, where its keys are expected.
        for (int t = 1; t <= 4; ++t) answers += rs.text(i, rs.columnIndex(QStringLiteral("testcev%1").arg(t))).leftJustified(50, u' ');
        const bool b = rs.text(i, ca).trimmed() == u"B";
        // Right, wrong and blank counts by test and topic, starting at zero. The map's order is
        // the printing order and compares names as text, so topic 1.10 comes before 1.2.
        std::map<std::pair<QString, QString>, std::array<int, 3>> counts;
        for (size_t x = 0; x < keysA.size(); ++x) {
            const QString& topic = b ? topicsB[x] : topicsA[x];
            if (topic.isEmpty()) continue;
            auto& c = counts[{tests[x], topic}];
            const QString& key = b ? keysB[x] : keysA[x];
            const QChar k = key.isEmpty() ? QChar(u' ') : key.at(0), a = int(x) < answers.size() ? answers.at(int(x)) : QChar(u' ');
            if (a == k) ++c[0];
            else if (a >= u'A' && a <= u'E') ++c[1];
            else ++c[2];
        }
        // Steps through the topics while the places are painted. The name leaves it where it is
        // and the counts move it on, so the layout must list each name before its counts; lines
        // left after the last topic stay empty.
        auto topic = counts.begin();
        for (const Place& pl : places) {
            QString t;
            switch (pl.kind) {
            case Text: t = pl.text; break;
            case Kurum: t = g().ak_kurum; break;
            case TypeLine: t = exam_reports::examTypeLine(); break;
            case ExamLine: t = exam_reports::examLine(); break;
            case Student:
                t = rs.text(i, isim).trimmed() + QStringLiteral("   ") + rs.text(i, sinif).trimmed() + QStringLiteral("    ") +
                    rs.text(i, ogno).trimmed();
                break;
            case Karne18: t = sinav::KARNE18(pl.args[0], pl.args[1], pl.args[2]); break;
            case Puanlar: t = g().r_puanlar.value(pl.args[0].toInt()).toString(); break;
            case Katilim: {
                auto k = [&](const char* c) { return QString::number(rs.number(i, rs.columnIndex(QString::fromLatin1(c))).wholePart()); };
                t = QStringLiteral("Katılım  Genel: ") + k("kat_5") + QStringLiteral("  Okul: ") + k("kat_1") + QStringLiteral("  Bölüm: ") +
                    k("kat_2") + QStringLiteral("  Sınıf: ") + k("kat_3");
                break;
            }
            case Footer: t = *footers[pl.args[0].toInt() - 1]; break;
            case TopicName:
                if (topic != counts.end()) t = topic->first.first + u' ' + topic->first.second;
                break;
            case TopicCounts:
                if (topic != counts.end()) {
                    const auto& c = topic->second;
                    // An entry exists only once a question was counted in it, so the divisor is
                    // never zero. Two right and one wrong give 66.67; "%%4" prints a percent sign
                    // followed by the fourth value.
                    t = QStringLiteral("%1 %2 %3  %%4").arg(c[0], 3).arg(c[1], 3).arg(c[2], 3).arg(100.0 * c[0] / (c[0] + c[1] + c[2]), 6, 'f', 2);
                    ++topic;
                }
                break;
            }
            // Blank texts are dropped before any font or drawing call.
            if (t.trimmed().isEmpty()) continue;
            p.setFont(font(pl.size, pl.bold));
            const QRectF r(pl.rect.x() * s, pl.rect.y() * s, pl.rect.width() * s, pl.rect.height() * s);
            const Qt::Alignment a = pl.align == int(Align::Right) ? Qt::AlignRight : pl.align == int(Align::Center) ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(r, a | Qt::AlignTop, t);
        }
    }
    // Clears the current record, so that nothing keeps pointing at this cursor after the last
    // page.
    platform::report::detail::setCurrent(nullptr, -1);
    // Completes the PDF, whose pages the caller counts right after this returns.
    p.end();
}

}  // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when constructed; a
    // value set from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    setUpExam();
    // Both row sets are built here so that their making falls outside the memory runs and the
    // timed rounds.
    sinav1(kFewCards);
    sinav1(kCards);
    QString err;
    bool ok = true;
    // The write stands before "&& ok", so it runs whatever happened earlier, and a failure once
    // seen is not overwritten by a later success.
    const double few = peakMiB([&] { ok = writeWithWriter(kFewCards, dir() + QStringLiteral("/m1.pdf"), &err) && ok; });
    const double many = peakMiB([&] { ok = writeWithWriter(kCards, dir() + QStringLiteral("/m2.pdf"), &err) && ok; });
    if (!ok) std::fprintf(stderr, "cards failed: %s\n", err.toUtf8().constData());
    QFile::remove(dir() + QStringLiteral("/m1.pdf"));
    QFile::remove(dir() + QStringLiteral("/m2.pdf"));

    // Both sides give the pages of their PDF.
    bench::compare(
        "cards", kRounds,
        [&] {
            const QString path = dir() + QStringLiteral("/cards.pdf");
            bench::Stopwatch clock;
            QString e;
            // A failure here is only printed; the exit code's ok comes from the two memory runs
            // above.
            if (!writeWithWriter(kCards, path, &e)) std::fprintf(stderr, "cards failed: %s\n", e.toUtf8().constData());
            return clock.run(bench::pdfPages(path));
        },
        [&] {
            const QString path = dir() + QStringLiteral("/direct.pdf");
            bench::Stopwatch clock;
            paintDirectly(kCards, path);
            return clock.run(bench::pdfPages(path));
        },
        std::to_string(kCards) + " cards");
    std::printf("MEMORY cards_growth peak MiB: %d cards %.1f, %d cards %.1f (x%.2f)\n", kFewCards, few, kCards, many,
                few > 0 ? many / few : 0.0);
    // A failed memory run gives 1 whatever the comparison found.
    return ok ? bench::exitCode() : 1;
}
