/*
 * Saves one fee group: the column values and row number travel to opf::sql_yaz through the shared
 * globals, G.hata reports the outcome, and memory follows only after success.
 */
#include "accounting/fee_groups.h"

#include "core/globals.h"
#include "core/opf.h"

namespace accounting {

bool saveFeeGroup(qint64 recNo, int n, const QString& name, bool active)
{
    auto& G = core::g();
    if (recNo <= 0 || n < 1 || n > 9) return false;
    G.alanlar = {{QStringLiteral("uu%1").arg(n), name.left(50)}, {QStringLiteral("uu%1").arg(n + 10), active ? 1 : 0}};
    G.sql_yer = recNo;
    opf::sql_yaz(G.sql_demir);
    if (G.hata != u"0") return false;
    if (n <= G.ucretgrup.size()) G.ucretgrup[n - 1] = {name, active ? 1 : 0};
    return true;
}

}  // namespace accounting
