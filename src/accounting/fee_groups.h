#pragma once
// The nine fee groups of the institution's settings row of kind 22: saving one group's
// name and active flag.

#include <QString>

namespace accounting {

// Writes group n's name into uu<n> and its flag into uu<n+10> of the kind-22 row whose
// rec_no is `recNo`, and on success into entry n of ucretgrup. False (nothing in memory
// changed) when there is no row or the write fails; the message is then
// "Ücret Türü bilgisi SQL dosyaya yazdırılamadı".
bool saveFeeGroup(qint64 recNo, int n, const QString& name, bool active);

}  // namespace accounting
