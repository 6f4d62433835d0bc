#pragma once
// The exam-type model: what the type alone decides about an exam (tests, their names and
// slots, sub-lessons, topic lessons, point kinds, penalty), kept as data, and r_atama that
// loads it into the public globals.

#include <QString>
#include <QStringList>
#include <array>

namespace sinav {

// One type's model. Tables by test and column are held from index 1: [t][1..4] a sub-lesson,
// [t][6] the test itself.
struct Model {
    int maxtest = 0, maxders = 0, maxpuan = 0, dogyan = 0;
    std::array<QString, 10> puanlar;                    // 1..9, blank beyond maxpuan
    std::array<std::array<QString, 7>, 13> dersler;     // names, a single blank when none
    std::array<std::array<int, 7>, 13> ssdbf{};         // slots [t][6], default sub-lesson sizes [t][d]
    std::array<std::array<int, 7>, 13> konuno{};        // topic-bank lessons
};

// The cleared model: every caption and name a single blank, every number 0.
Model emptyModel();
// The model of `type` for the exam level `level` (type 1) and topic lesson `konuno`
// (type 5; its name comes from `adersler`, index 0 = lesson 1). False for a type without a
// model: `m` is then the cleared model, with its scalars left as they were.
bool modelFor(int type, int level, int konuno, const QStringList& adersler, Model& m);
// True for the types whose exams live in the twelve-test tables.
bool twelveTestType(int type);

// Loads the model of g().ak_sinav into the globals (maxtest, maxders, maxpuan, _dogyan,
// r_puanlar, r_dersler, r_ssdbf, r_konuno, r_ssgercek cleared) and sets ifadeo, ifadeb,
// ifades. A type without a model clears the tables and keeps the four scalars.
void r_atama();

}  // namespace sinav
