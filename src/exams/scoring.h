#pragma once
// The scoring run of an exam on its result rows (cur_sele1) and the students of its level
// (ogrenci2): tidying and matching, booklet guess, correct/wrong/net counts and points,
// averages, group sizes, ranks and the numbering by name. Eight steps, one call; it issues
// no query and writes nothing but the two result sets.
//
// Arithmetic is exact: nets are kept as integer hundredths, points and averages as integer
// thousandths, rounded once, half away from zero.

#include "core/globals.h"
#include "platform/table/resultset.h"

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace sinav {

// What a run needs of the exam-type model and the question index.
struct Setup {
    int sinav = 0;  // exam type
    int maxtest = 0, maxders = 0, maxpuan = 0, dogyan = 0;
    std::array<int, 13> slots{};                       // r_ssdbf[t,6]
    std::array<std::array<int, 7>, 13> gercek{};       // r_ssgercek
    std::vector<core::Globals::DizinaSatir> dizina;

    // From the globals in force (ak_sinav, maxtest, ..., _dogyan, r_ssdbf, r_ssgercek, dizina).
    static Setup fromGlobals();
};

enum Matching { ByName = 1, ByIdentity = 2, ByNumber = 3 };

// Step lines of the scoring form, in order.
enum Step {
    StepMatch = 1, StepNets, StepAverages, StepSchools, StepDepartments, StepClasses, StepRanks, StepNumbering
};
// Progress of a step: its current count and total (0 when the step has none to show).
// Called with current = total = 0 when a step starts and with `done` true when it ends.
using Progress = std::function<void(int step, int current, int total, bool done)>;

// The whole run, steps 1 to 8, on `sele1` (result rows) and `ogrenci2` (students of the
// level; its column girmedi is set to 1, and to 0 for every student taken over).
void hesapla(platform::ResultSet& sele1, platform::ResultSet& ogrenci2, const Setup& setup, int havuz,
             const Progress& progress = {});
// The same on cur_sele1 and ogrenci2 with the globals in force (havuz, model, index).
void hesapla(const Progress& progress = {});

// Matching by name or identity number looks the sheets up in one folded key a student of
// the level list. A run builds the keys of the list it is given and keeps them for the next
// runs while that list stays as it is; any change of it (a student added, renamed or
// removed, another order or filter, the list made again) has the next run build them anew.
// The workbench lets them go when it opens and when it closes.
void forgetRegisterKeys();
// How many times runs have built an index of keys, for tests.
int registerKeyBuilds();

// --- The arithmetic, for the tables of cases -------------------------------------------

// Net in hundredths: correct - wrong / penalty (penalty 0: the correct count).
std::int64_t net100(int correct, int wrong, int dogyan);

// Points of one row in thousandths, index 1..6 = puan<p>0; an empty entry is a point kind the
// type leaves as it was. `net` (hundredths) and `gercek` (real counts) are by test, 1..12;
// `previous` holds the row's points before the run (the merged TYT point of types 3 and 4).
struct PointInput {
    int sinav = 0, maxtest = 0;
    std::array<std::int64_t, 13> net{};
    std::array<int, 13> gercek{};
    std::array<std::int64_t, 7> previous{};
};
std::array<std::optional<std::int64_t>, 7> puanla(const PointInput& in);
// The national formulas (1 LGS, 2 TYT, 3 AYT) as hespuan[1..3] in thousandths; the working
// nets of LGS and AYT are not rounded. Any other type gives zeros.
std::array<std::int64_t, 7> puanhesap(int type, const PointInput& in);

// The leading number of a text, after leading blanks ("0042" 42, "12A" 12, "A12" 0).
std::int64_t leadingNumber(QStringView text);
// The numeric value of a text in ten-thousandths: its leading number with the decimals after
// a point ("42.5" 425000, "0042" 420000, "12A" 120000, "A12" 0); digits past the fourth
// decimal are dropped.
std::int64_t numericValue(QStringView text);
// Text equality key: Turkish upper case (i/İ, ı/I), nothing else changed.
QString caseKey(QStringView text);

}  // namespace sinav
