#pragma once
// Moving a registered student of the active branch and season to another institution
// number, with the student's account, attendance, result and one-to-one rows.

#include "platform/db/connection.h"

#include <QString>

namespace service {

inline constexpr const char* kCurOgrenci0 = "cur_ogrenci0";
inline constexpr const char* kCurOgrenci = "cur_ogrenci";
inline constexpr const char* kCurSube = "cur_sube";

// Reads cur_ogrenci0 (every student row, no, adisoyadi, sinif, rec_no, kes_sil_ad and
// darum_a first), cur_ogrenci (the students the student filter selects, by name) and
// cur_sube (the positive institution numbers found, ascending). False when the read fails.
bool loadBranchMove();

// The checks before a move, in order, a later failing one replacing an earlier one: "0"
// when all pass, else "Yetkili Şifresi", "Öğrenci seçimi yapılmadı" or "Yeni Şube seçimi
// yapılmadı".
QString branchMoveCheck(const QString& typedCode, qint64 studentId, qint64 newBranch);

// The confirmation text: name, " Eski Şube:", current, " Yeni Şube:", new.
QString branchMoveQuestion(const QString& name, const QVariant& current, qint64 newBranch);

// The seven updates in one batch; each keeps the sign of darum_a (a negative number marks a
// removed row). "0" when all are stored; otherwise the message of the update that failed
// (or of the batch) and nothing is changed.
QString moveStudent(qint64 studentId, qint64 newBranch);

}  // namespace service
