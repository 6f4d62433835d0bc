// The scoring run of a TYT exam: 20,000 sheets in cur_sele1 matched by name against 20,000
// students of the level, then booklet guess, counts, nets, points, averages, group sizes,
// ranks and the numbering by name through the engine, as the first run of an opening (the
// register's keys built in the run); against a plain run of the same work on raw bytes and
// integer arrays (scoring_reference.h), whose values are compared with the engine's before
// the timing. The same again at 200,000 sheets, and the time of a second run of an opening.
// Ends with "RATIO scoring <engine / plain>" and "RATIO scoring_200k <engine / plain>", the
// time per sheet and peak memory of each.

#include "core/globals.h"
#include "exams/model.h"
#include "exams/question_index.h"
#include "exams/scoring.h"
#include "platform/db/schema.h"
#include "platform/table/resultset.h"
#include "scoring_reference.h"
#include "support.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <map>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

// The smaller of the two sizes; main also runs ten times as many sheets. The register has as many
// students as there are sheets at either size.
constexpr int kSheets = 20000;
constexpr int kTests = 4;
// Bytes a sheet holds for a test. It exceeds the longest test (40 questions), so each answer
// string has a blank tail, and the fixed width lets the plain run find sheet i at byte i * 50.
constexpr int kSlots = 50;
// Questions by test number; entry 0 is there only so that tests count from 1.
constexpr int kQuestions[kTests + 1] = {0, 40, 20, 40, 20};

const QStringList kFirst{"AYŞE", "MEHMET", "ÇAĞLA", "İSMAİL", "ŞULE", "ÖMER", "ÜMİT", "IŞIL", "ZEYNEP", "CAN"};
const QStringList kLast{"YILMAZ", "ÖZTÜRK", "ŞAHİN", "ÇELİK", "DEMİR", "KAYA", "AK", "İNCE", "GÜNEŞ", "ARSLAN"};
const QStringList kSyllable{"BA", "CE", "Dİ", "FO", "GÜ", "HA", "KE", "Lİ", "MO", "NU"};

// Number 7919 gives CAN NUCENULİ ÖZTÜRK: its last digit picks the first name, its digits from the
// last to the first pick the syllables 9, 1, 9, 7, and 791 % 10 picks the surname. The syllables
// differ and have two letters each, so the middle name alone tells two numbers apart.
QString nameOf(int i)
{
    // Unique names of letters only: first name, a made-up middle name from the digits, surname.
    QString mid;
    // The test for an empty middle name lets number 0 take one syllable, BA; without it the name
    // would have two blanks in a row.
    for (int k = i; k > 0 || mid.isEmpty(); k /= 10) mid += kSyllable[k % 10];
    return kFirst[i % kFirst.size()] + u' ' + mid + u' ' + kLast[(i / 10) % kLast.size()];
}

// One size's input, kept as read: the runs score copies of sele1. The answers are held both in
// sele1 for the engine and as raw strings for the plain run, and the two must stay equal.
struct Data {
    platform::ResultSet sele1, students;
    sinav::Setup setup;
    std::array<std::array<std::string, kTests + 1>, 4> keys;  // booklet x test
    std::vector<std::array<std::string, kTests + 1>> answers;  // sheet x test
    std::vector<int> booklet;                                   // 0..3
};

// The parameter hides the constant of the same name, so the loops and reserves below follow the
// size asked for. The exam settings are left in the globals as well as in the returned setup.
Data makeData(int kSheets)
{
    {
        Data d;
        // A fixed seed gives the same data in every process. The keys are drawn before anything
        // that depends on the size, so both sizes have the same exam; an added or moved draw
        // changes the data after it.
        std::mt19937 rng(20231);
        const char16_t letters[] = u"ABCDE";
        auto& G = core::g();
        // Set before r_atama. The index below takes maxtest, maxders and r_ssdbf from the same
        // globals.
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
                // Test 2 of booklet index 3 goes to column test2d.
                exam.setValue(er, exam.columnIndex(QStringLiteral("test%1%2").arg(t).arg(QChar(u'a' + b))),
                              QString::fromLatin1(k.c_str()));
            }
        // Built once the keys of the four booklets are in the row, since it reads them from there.
        const sinav::QuestionIndex ix = sinav::buildIndex(exam, er, G.maxtest.toInt(), G.maxders.toInt(), G.r_ssdbf);
        G.dizina = ix.dizina;
        G.r_ssgercek = ix.gercek;
        G.brutsoru = ix.brutsoru;
        // Comes last, when the index has been put into the globals it is made from.
        d.setup = sinav::Setup::fromGlobals();

        using platform::ColumnDef;
        // The order of these columns matters: the rows below are filled by position, and
        // plainInput reads positions 0 and 2 to 5 again.
        d.students.setColumns({ColumnDef::numeric(QStringLiteral("rec_no"), 10, 0), ColumnDef::text(QStringLiteral("no"), 10),
                               ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::text(QStringLiteral("sinif"), 15),
                               ColumnDef::text(QStringLiteral("okul"), 8), ColumnDef::text(QStringLiteral("bolum"), 5),
                               ColumnDef::text(QStringLiteral("ogkimno"), 12), ColumnDef::numeric(QStringLiteral("girmedi"), 1, 0)});
        d.students.reserve(kSheets);
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.students.appendRow();
            // Record numbers start at 1, which leaves 0 to mean an unmatched sheet in the plain
            // run's output.
            d.students.setValue(r, 0, i + 1);
            d.students.setValue(r, 1, QString::number(1000 + i));
            d.students.setValue(r, 2, nameOf(i));
            // Eight classes and five schools share no factor, so their pairs take 40 values, with
            // 500 students each at 20,000. The two departments follow odd and even numbers.
            d.students.setValue(r, 3, QStringLiteral("12-%1").arg(QChar(u'A' + i % 8)));
            d.students.setValue(r, 4, QStringLiteral("ŞUBE%1").arg(i % 5));
            d.students.setValue(r, 5, i % 2 ? QStringLiteral("SAY") : QStringLiteral("EA"));
            d.students.setValue(r, 6, QString::number(10000000000LL + i));
        }

        QList<platform::ColumnDef> rc;
        for (const auto& c : platform::schema::find(u"sele_1_2023")->columns) rc << platform::schema::localColumn(c);
        // Added to the schema's columns for the numbering by name, which compare reads back;
        // compare ends the program when a column is absent.
        rc << ColumnDef::numeric(QStringLiteral("sira"), 6, 0);
        d.sele1.setColumns(rc);
        d.sele1.reserve(kSheets);
        const int cIsim = d.sele1.columnIndex(u"isim"), cCa = d.sele1.columnIndex(u"ca");
        d.answers.resize(kSheets);
        d.booklet.resize(kSheets);
        for (int i = 0; i < kSheets; ++i) {
            const int r = d.sele1.appendRow();
            // 7919 has no factor in common with 20,000 or 200,000, so the product runs through
            // every student once: sheet 1 is student 7919, sheet 3 is student 3757.
            const int s = int((i * 7919LL) % kSheets);  // sheets in another order than the students
            QString name = nameOf(s);
            // Sheet 3 turns IŞIL LİHALİFO KAYA into KAYA IŞIL LİHALİFO. Moving the first word back
            // to the end restores the register's name.
            if (i % 10 == 3) {  // surname first: found by the turned-name pass
                const int x = int(name.lastIndexOf(u' '));
                name = name.mid(x + 1) + u' ' + name.left(x);
            }
            // At 20,000 the longest name has 24 characters and fits. At 200,000 some have 26, such
            // as MEHMET CEBABABABACE YILMAZ, and lose the last letter; the plain run then finds no
            // student for the sheet, so the matched count can be below the sheet count.
            d.sele1.setValue(r, cIsim, name.left(25));
            const int b = int(rng() % 4);
            d.booklet[size_t(i)] = b;
            // One sheet in ten has no booklet letter. Its answers still follow the key of the
            // booklet drawn, which gives the guess something to find.
            d.sele1.setValue(r, cCa, i % 10 == 5 ? QString() : QString(QChar(u'A' + b)));
            for (int t = 1; t <= kTests; ++t) {
                std::string a(size_t(kSlots), ' ');
                const std::string& key = d.keys[size_t(b)][size_t(t)];
                for (int q = 0; q < kQuestions[t]; ++q) {
                    // Of ten rolls, six copy the key, two take a random letter (right one time in
                    // five) and two leave a blank. That is about 64% right, 16% wrong and 20%
                    // blank, or some 77, 19 and 24 of the 120 questions.
                    const unsigned roll = rng() % 10;
                    a[size_t(q)] = roll < 6 ? key[size_t(q)] : roll < 8 ? char(letters[rng() % 5]) : ' ';
                }
                d.answers[size_t(i)][size_t(t)] = a;
                d.sele1.setValue(r, d.sele1.columnIndex(QStringLiteral("testcev%1").arg(t)), QString::fromLatin1(a.c_str()));
            }
        }
        return d;
    }
}

// The data of a size, made once.
Data& data(int sheets)
{
    // A map keeps its elements in place when others are added, so a reference to the small set
    // stays good after the large one is made. The lookup comes first because emplace would have
    // its argument made even for a size already there.
    static std::map<int, Data> made;
    auto it = made.find(sheets);
    if (it == made.end()) it = made.emplace(sheets, makeData(sheets)).first;
    return it->second;
}

void compare(const platform::ResultSet& rs, const scoring_ref::Output& o);

// The first run of an opening: the register's keys are built in the run, as the plain run
// builds its own.
double engineSeconds(int sheets, scoring_ref::Output* check = nullptr)
{
    // The run writes its results into the sheets, so it gets copies and the shared data stays as
    // read for the next call. The copies are taken before the clock starts.
    Data& d = data(sheets);
    platform::ResultSet sele1 = d.sele1;
    platform::ResultSet students = d.students;
    sinav::forgetRegisterKeys();
    // KURUM_BENCH_STEPS=1: the time of each step, on stderr.
    sinav::Progress steps;
    std::chrono::steady_clock::time_point began;
    // Unset, zero or not a number leaves the callback empty. When set, the printing falls inside
    // the timed stretch, so the totals of such a run include it.
    if (qEnvironmentVariableIntValue("KURUM_BENCH_STEPS"))
        steps = [&](int step, int current, int total, bool done) {
            // One start time serves the steps in turn: a call with current 0 sets it and the call
            // with done set prints the time since.
            if (!done && current == 0) began = std::chrono::steady_clock::now();
            if (done)
                std::fprintf(stderr, "step %d: %.1f ms\n", step,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() * 1e3);
            (void)total;
        };
    const auto t0 = std::chrono::steady_clock::now();
    sinav::hesapla(sele1, students, d.setup, sinav::ByName, steps);
    const auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sele1.rowCount());
    // After the second clock reading, so the comparison costs the engine nothing. The timed runs
    // pass no output and skip it.
    if (check) compare(sele1, *check);
    return std::chrono::duration<double>(t1 - t0).count();
}

// A second run of the same opening on the sheets as read: the register's keys are the first
// run's. Its values are compared as well.
double secondRunSeconds(int sheets, const scoring_ref::Output& check)
{
    Data& d = data(sheets);
    platform::ResultSet students = d.students;
    // Drops keys left by earlier calls, so that the untimed run below builds them itself.
    sinav::forgetRegisterKeys();
    {
        // Only the keys of this run are wanted; its scored sheets go at the closing brace, and the
        // timed run starts from a fresh copy of the sheets as read.
        platform::ResultSet first = d.sele1;
        sinav::hesapla(first, students, d.setup, sinav::ByName);
    }
    platform::ResultSet sele1 = d.sele1;
    // The count is taken after the first run. If it has moved by the end of the second, keys were
    // built inside the timed stretch and the figure would not be that of a second run, so the
    // program ends.
    const int built = sinav::registerKeyBuilds();
    const auto t0 = std::chrono::steady_clock::now();
    sinav::hesapla(sele1, students, d.setup, sinav::ByName);
    const auto t1 = std::chrono::steady_clock::now();
    if (sinav::registerKeyBuilds() != built) {
        std::fprintf(stderr, "the second run built the register's keys again\n");
        std::exit(1);
    }
    compare(sele1, check);
    return std::chrono::duration<double>(t1 - t0).count();
}

// The inputs of the plain run as raw bytes, as a reader file and the register give them.
scoring_ref::Input plainInput(const Data& d)
{
    scoring_ref::Input in;
    const sinav::Setup& s = d.setup;
    const int n = d.sele1.rowCount();
    const int cIsim = d.sele1.columnIndex(u"isim"), cCa = d.sele1.columnIndex(u"ca");
    in.name.resize(size_t(n));
    in.booklet.resize(size_t(n));
    for (int t = 1; t <= kTests; ++t) {
        in.answerWidth[size_t(t)] = kSlots;
        in.answers[size_t(t)].reserve(size_t(n) * kSlots);
    }
    for (int i = 0; i < n; ++i) {
        // Taken from the table and not from nameOf, so the plain run sees a name cut or turned
        // just as the engine does.
        in.name[size_t(i)] = d.sele1.text(i, cIsim).toStdString();
        const QString ca = d.sele1.text(i, cCa);
        // 0 stands for no letter and makes the plain run guess the booklet.
        in.booklet[size_t(i)] = ca.isEmpty() ? 0 : char(ca[0].unicode());
        // Each string is exactly kSlots bytes, blanks included; a shorter one would shift the
        // answers of the sheets after it.
        for (int t = 1; t <= kTests; ++t) in.answers[size_t(t)] += d.answers[size_t(i)][size_t(t)];
    }
    const int m = d.students.rowCount();
    for (int r = 0; r < m; ++r) {
        in.recNo.push_back(d.students.number(r, 0).wholePart());
        in.studentName.push_back(d.students.text(r, 2).toStdString());
        in.studentClass.push_back(d.students.text(r, 3).toStdString());
        in.studentSchool.push_back(d.students.text(r, 4).toStdString());
        in.studentDept.push_back(d.students.text(r, 5).toStdString());
    }
    // The plain run lays a sheet's answers out test by test, slots[t] bytes to each, and pairs
    // them with these entries by position. The rows must therefore come in test order with that
    // many to a test.
    for (const auto& row : s.dizina) {
        in.slotTest.push_back(std::uint8_t(row.test));
        // A sub-lesson outside 1 to maxders becomes 0, which counts towards the test's total only.
        // It also keeps the index t * 5 + d inside the test's five places.
        in.slotDers.push_back(std::uint8_t(row.ders >= 1 && row.ders <= s.maxders ? row.ders : 0));
        for (int b = 0; b < 4; ++b) {
            const QString& k = row.key[size_t(b)];
            const char c = k.isEmpty() ? 0 : char(k[0].toUpper().unicode());
            // b becomes B and '.' stays, which the plain run counts as right whatever the answer.
            // A digit becomes '#', so an answer there counts as wrong. Anything else becomes 0, a
            // slot without a question that counts neither way.
            in.key[size_t(b)].push_back(std::uint8_t(c == '.' || (c >= 'A' && c <= 'E') ? c : c >= '0' && c <= '9' ? '#' : 0));
        }
    }
    for (int t = 1; t <= kTests; ++t) {
        in.slots[size_t(t)] = s.slots[size_t(t)];
        // The divisor of the first point kind, which the plain run sets to 0 when this total is 0.
        in.questions += s.gercek[size_t(t)][6];
    }
    // The number of wrong answers that cancel a right one: with 4, 20 right and 5 wrong give (20 *
    // 4 - 5) * 100 / 4 = 1875 hundredths, a net of 18.75.
    in.dogyan = s.dogyan;
    // Widths of the sheet table, not the register's: the plain run cuts a matched student's values
    // to them before grouping and numbering, as a row can hold no more.
    in.nameWidth = d.sele1.column(cIsim).width;
    in.schoolWidth = d.sele1.column(d.sele1.columnIndex(u"okul")).width;
    in.classWidth = d.sele1.column(d.sele1.columnIndex(u"sinif")).width;
    in.deptWidth = d.sele1.column(d.sele1.columnIndex(u"bolum")).width;
    return in;
}

// Every scored value of the engine's run against the plain run's; the first difference ends
// the program.
void compare(const platform::ResultSet& rs, const scoring_ref::Output& o)
{
    // A missing column ends the program here, before its index of -1 could be used to read a row.
    auto col = [&](const QString& name) {
        const int c = rs.columnIndex(name);
        if (c < 0) { std::fprintf(stderr, "no column %s\n", qPrintable(name)); std::exit(1); }
        return c;
    };
    auto check = [&](int row, int c, long long engine, long long plain) {
        if (engine == plain) return;
        std::fprintf(stderr, "row %d %s: engine %lld, plain %lld\n", row, qPrintable(rs.column(c).name), engine, plain);
        std::exit(1);
    };
    using platform::Decimal;
    constexpr int P = scoring_ref::kPoints;
    const int cId = col(QStringLiteral("ogr_id")), cCa = col(QStringLiteral("ca")), cSira = col(QStringLiteral("sira"));
    // Column numbers are looked up by name once, ahead of the row loop. Tests and point kinds
    // count from 1, so place 0 of those dimensions stays unused.
    int cD[kTests + 1][5], cY[kTests + 1][5], cNet[kTests + 1], cPuan[P + 1][5], cRank[P + 1][4], cKat[3];
    for (int t = 1; t <= kTests; ++t) {
        // Place 0 is the whole test and 1 to 4 its sub-lessons; the plain run keeps the same at t
        // * 5 + d, so test 2, sub-lesson 3 is at 13.
        for (int d = 0; d <= 4; ++d) {
            cD[t][d] = col(QStringLiteral("testd%1%2").arg(t).arg(d));
            cY[t][d] = col(QStringLiteral("testy%1%2").arg(t).arg(d));
        }
        cNet[t] = col(QStringLiteral("testnet%1").arg(t));
    }
    for (int p = 1; p <= P; ++p) {
        // Suffix 0 is the sheet's own point, 1 to 3 the averages of its school, department and
        // class group, 4 the general average. The ranks use 0 for overall and 1 to 3 for the same
        // groups.
        for (int k = 0; k <= 4; ++k) cPuan[p][k] = col(QStringLiteral("puan%1%2").arg(p).arg(k));
        for (int g = 0; g < 4; ++g) cRank[p][g] = col(QStringLiteral("sira%1%2").arg(p).arg(g));
    }
    for (int g = 0; g < 3; ++g) cKat[g] = col(QStringLiteral("kat_%1").arg(g + 1));
    // Values are compared as scaled integers, so no rounding can hide a difference. The factors
    // below bring the plain units to that scale: a net of 1875 hundredths times 100 and a point of
    // 340125 thousandths times 10 both come out in ten-thousandths.
    auto raw = [&](int r, int c) { return rs.number(r, c).raw(); };
    const int n = rs.rowCount();
    for (int r = 0; r < n; ++r) {
        const size_t i = size_t(r);
        check(r, cId, raw(r, cId), o.recNo[i] * Decimal::kOne);
        const QString ca = rs.text(r, cCa);
        // The letter's case counts: a guessed booklet is lower case, a read one upper case. A cell
        // that does not hold exactly one character gives -1, which equals no letter.
        check(r, cCa, ca.size() == 1 ? ca[0].unicode() : -1, o.booklet[i]);
        for (int t = 1; t <= kTests; ++t) {
            for (int d = 0; d <= 4; ++d) {
                check(r, cD[t][d], raw(r, cD[t][d]), o.correct[i][size_t(t * 5 + d)] * Decimal::kOne);
                check(r, cY[t][d], raw(r, cY[t][d]), o.wrong[i][size_t(t * 5 + d)] * Decimal::kOne);
            }
            check(r, cNet[t], raw(r, cNet[t]), o.net[i][size_t(t)] * 100);
        }
        for (int p = 1; p <= P; ++p) {
            check(r, cPuan[p][0], raw(r, cPuan[p][0]), o.point[i][size_t(p)] * 10);
            // One average for the whole exam, expected in every row.
            check(r, cPuan[p][4], raw(r, cPuan[p][4]), o.average[size_t(p)] * 10);
            for (int g = 0; g < 3; ++g)
                check(r, cPuan[p][g + 1], raw(r, cPuan[p][g + 1]), o.groupAverage[i][size_t(p)][size_t(g)] * 10);
            for (int g = 0; g < 4; ++g)
                check(r, cRank[p][g], raw(r, cRank[p][g]), o.rank[i][size_t(p)][size_t(g)] * Decimal::kOne);
        }
        for (int g = 0; g < 3; ++g) check(r, cKat[g], raw(r, cKat[g]), o.groupSize[i][size_t(g)] * Decimal::kOne);
        check(r, cSira, raw(r, cSira), o.sira[i] * Decimal::kOne);
    }
}

double plainSeconds(int sheets, scoring_ref::Output* keep = nullptr)
{
    // Conversion to raw bytes happens once a size and before the clock, so the plain time covers
    // the scoring and the making of its output only.
    static std::map<int, scoring_ref::Input> inputs;
    auto it = inputs.find(sheets);
    if (it == inputs.end()) it = inputs.emplace(sheets, plainInput(data(sheets))).first;
    const auto t0 = std::chrono::steady_clock::now();
    scoring_ref::Output out = scoring_ref::run(it->second);
    const auto t1 = std::chrono::steady_clock::now();
    // Without this the compiler could drop work whose result a timed call throws away.
    benchmark::DoNotOptimize(out.sira.data());
    if (keep) *keep = std::move(out);
    return std::chrono::duration<double>(t1 - t0).count();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const int sheets : {kSheets, 10 * kSheets}) {
        // Both runs give the same values before either is timed; a difference ends the program.
        scoring_ref::Output plain;
        // The plain run goes first because the engine's check needs its output.
        plainSeconds(sheets, &plain);
        engineSeconds(sheets, &plain);
        const int matched = int(std::count_if(plain.recNo.begin(), plain.recNo.end(), [](long long v) { return v != 0; }));
        std::printf("values agree on %d sheets, %d matched\n", sheets, matched);
        // Both sides hand this same text to the comparison, since the values themselves were
        // compared above.
        const std::string agreed = std::to_string(sheets) + " sheets, " + std::to_string(matched) + " matched";
        const bench::Comparison c = bench::compare(
            sheets == kSheets ? "scoring" : "scoring_200k", sheets == kSheets ? 5 : 3,
            [&] { return bench::Run{engineSeconds(sheets), agreed}; }, [&] { return bench::Run{plainSeconds(sheets), agreed}; },
            std::to_string(sheets) + " sheets");
        // Seconds over sheets times a million: 0.05 s for 20,000 sheets is 2.50 us.
        std::printf("engine: %.2f us per sheet, plain %.2f us\n", c.ours / sheets * 1e6, c.reference / sheets * 1e6);
        // Starts above any real time, so the first run replaces it; the least of three is the one
        // least disturbed by other load.
        double again = 1e300;
        for (int k = 0; k < 3; ++k) again = std::min(again, secondRunSeconds(sheets, plain));
        std::printf("engine, second run of an opening (the register's keys kept): %.2f us per sheet\n", again / sheets * 1e6);
    }
    return bench::exitCode();
}
