#pragma once
// The student's own password change: the checks of "Kaydet" and the write of sbh_aks into
// the logged-in student's register row.

#include <QString>

namespace sinav {

// The checks in order; each failing one replaces the message of an earlier one, so the
// message of the last failing check is returned (empty when all pass). The password must
// be exactly four digits from 1000 to 9999.
QString studentPasswordCheck(const QString& name, const QString& login, const QString& password,
                             const QString& repeat);

// Writes sbh_aks = the four digits into the student row `recNo` through the row writer
// (sql_yer is left holding recNo). True on success; otherwise g().hata holds the message.
bool studentPasswordSave(qint64 recNo, const QString& password);

}  // namespace sinav
