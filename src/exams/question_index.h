#pragma once
// The question index of an exam: every question slot of every test in one run of slot
// numbers, with its test, sub-lesson and the key character of each booklet, and the real
// question counts per test and sub-lesson.

#include "core/globals.h"
#include "platform/table/resultset.h"

#include <array>
#include <vector>

namespace sinav {

struct QuestionIndex {
    int brutsoru = 0;
    std::vector<core::Globals::DizinaSatir> dizina;   // slot n at index n - 1
    std::array<std::array<int, 7>, 13> gercek{};      // r_ssgercek: [t][6] test, [t][d] sub-lesson
};

// Builds the index from the exam row `row` of `exam` (its columns test<t>a .. test<t>d and
// test<t>ss) for a type with `maxtest` tests, `maxders` sub-lessons and the slot and
// default sub-lesson sizes `ssdbf`. A missing or null column counts as an empty text.
QuestionIndex buildIndex(const platform::ResultSet& exam, int row, int maxtest, int maxders,
                         const std::array<std::array<int, 7>, 13>& ssdbf);

// The key characters that make a slot a real question ("ABCDE.abcde1234567890").
bool isQuestionKey(QChar c);

// A mark read as one of the five choices, the way scoring reads answers and keys: 1 to 5 for
// A to E in either case, 0 for anything else (a blank, a full stop, a digit, another letter).
// Every report that counts answers against a key reads both through this.
int choiceOf(QChar c);

// Rebuilds brutsoru, dizina, r_ssgercek and ak_soru from the current row of cur_sinav, or of
// cur_tsinav when sinavgelyer is "rapor", with the model in force.
void sorusayilari();

}  // namespace sinav
