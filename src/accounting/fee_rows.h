#pragma once
// Fee-account rows of wwmuhasebe: kuruş rounding, fee group numbers, the cleaning of an
// account's rows, group totals, the 100-character fee calculation of a "BILGI" row with its
// price parts, and the refresh request between the account screen and its forms.

#include "platform/table/decimal.h"
#include "platform/table/resultset.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <array>
#include <optional>

namespace accounting {

using platform::Decimal;

// The one rounding of money: to kuruş, half away from zero. Every amount that is stored,
// compared or shown goes through it.
Decimal kurus(Decimal v);

inline constexpr int kGroups = 9;

// Fee group number of a stored ucret_id ("1", "1   "); 0 when it is not 1 to 9.
int groupNumber(const QVariant& ucretId);

// Value of a cell, null or missing column read as 0 / "".
Decimal amountAt(const platform::ResultSet& rs, int row, QStringView column);
QString textAt(const platform::ResultSet& rs, int row, QStringView column);

// Hides (removes from the view) the rows no reader of debts and payments uses: removed
// instalments and any row with silindi 1, down payments of 0, payments of 0 and rows of
// an unknown kind.
void cleanRows(platform::ResultSet& rows);

struct GroupTotals {
    Decimal toplam;  // debt: PESIN and TAXIT amounts
    Decimal odenen;  // paid: ODEME amounts
    Decimal kalan() const { return toplam - odenen; }
};
// Totals of groups 1 to 9 (index 0 unused) over the rows in the view, in kuruş.
std::array<GroupTotals, kGroups + 1> groupTotals(const platform::ResultSet& rows);

// The fee calculation of a "BILGI" row.
struct FeeCalc {
    Decimal net;            // field 1, "Net Ücret"
    Decimal discountTotal;  // field 2
    Decimal listPrice;      // field 3
    Decimal incentive;      // field 4, "TEŞVİK"
    std::array<Decimal, 6> discount{};  // amounts of "KARDEŞ" .. "Diğer-2"
    std::array<int, 6> rate{};          // percent; 0 = amount typed
    std::array<qint64, 9> parts{};      // "Eğitim" .. "Diğer-3"
    bool operator==(const FeeCalc&) const = default;
};

// Reads a number slot: leading blanks skipped, then an optional minus, digits and one ".";
// anything else, an empty slot or a slot beyond the text reads 0.
Decimal readSlot(QStringView text, int position, int width);
// Decodes aciklama (ten fields) and rez4 + rez5 (nine parts of five); null reads all 0.
FeeCalc decodeFeeCalc(const QVariant& aciklama, const QVariant& rez4, const QVariant& rez5);

struct EncodedFeeCalc {
    QString aciklama;  // 100 characters
    QString rez4;      // 30 characters
    QString rez5;      // 15 characters
};
// The texts the plan writes. nullopt when a value does not fit its slot: nothing is cut.
std::optional<EncodedFeeCalc> encodeFeeCalc(const FeeCalc& c);

// The refresh request yenile_17: ".t." all groups, "ucret_id='n'" group n, anything else
// (".F.") nothing. Never SQL: it is read here into what it asks for.
struct RefreshRequest {
    bool all = false;
    int group = 0;  // 1..9 for one group
    bool covers(int g) const { return all || (group > 0 && g == group); }
    bool any() const { return all || group > 0; }
};
RefreshRequest parseRefresh(const QVariant& yenile17);
// The request for one group: "ucret_id='<uid>'".
QString refreshRequestFor(const QString& uid);

}  // namespace accounting
