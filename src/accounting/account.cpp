/*
 * Builds a student's fee account in memory tables. readAccount fills and cleans ogrtum,
 * makeGroupRows lays out the group rows of zuv, and refreshGroups fills their amounts from ogrtum.
 * buildStatement then takes the totals in zuv as opening figures, so its remaining debts are right
 * only after refreshGroups has run; buildGeneralStatement reorders its result by group name. The
 * number from groupNumber ties the tables together: 1 to kGroups are fee groups, 0 is a row
 * without one.
 */
#include "accounting/account.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <algorithm>

namespace accounting {

using platform::ColumnDef;
using platform::ResultSet;

// The sign is taken after rounding, so an amount that rounds to zero shows no minus. The raw value
// counts kOne units to one whole; the remainder divided by 100 leaves the two decimals, and
// rightJustified turns 5 into "05".
QString moneyText(Decimal v)
{
    const Decimal k = kurus(v);
    const bool negative = k < Decimal();
    const std::int64_t raw = negative ? -k.raw() : k.raw();
    const std::int64_t whole = raw / Decimal::kOne;
    const std::int64_t cents = (raw % Decimal::kOne) / 100;
    QString digits = QString::number(whole);
    // Works from the right and stops before position 0, so three digits get no leading comma:
    // "1234567" takes a comma at 4, then at 1, giving "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, u',');
    return (negative ? QStringLiteral("-") : QString()) + digits + u'.' + QString::number(cents).rightJustified(2, u'0');
}

bool readAccount()
{
    const int rc = opf::sql_oku(QString(), core::g().sql_muh, QStringLiteral("ogrtum"), QStringLiteral("rec_no"),
                                {QStringLiteral("rec_ogr = :ak_oid"), QStringLiteral("sezon = :ak_sezon")});
    // A result below 1 is a failed read; returning here keeps cleanRows away from rows this read
    // did not deliver.
    if (rc < 1) return false;
    cleanRows(platform::cursor(QStringLiteral("ogrtum")));
    return true;
}

void makeGroupRows(ResultSet& zuv, const QList<QPair<QString, int>>& ucretgrup)
{
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("ucretacik"), 50), ColumnDef::numeric(QStringLiteral("toplam"), 10, 2),
                          ColumnDef::numeric(QStringLiteral("odenen"), 10, 2), ColumnDef::numeric(QStringLiteral("kalan"), 10, 2)};
    for (int i = 1; i <= 6; ++i) cols << ColumnDef::text(QStringLiteral("tus%1").arg(i), 1);
    cols << ColumnDef::numeric(QStringLiteral("gecikme"), 10, 2) << ColumnDef::text(QStringLiteral("ucret_id"), 10);
    for (int i = 1; i <= 9; ++i) cols << ColumnDef::numeric(QStringLiteral("parca%1").arg(i), 5);
    zuv.setColumns(cols);
    // ucret_id is the key that refreshGroups and buildStatement read back through groupNumber.
    // setField takes no row, so it relies on the appended row being the current one. Groups past
    // the end of ucretgrup get an empty name.
    for (int gno = 1; gno <= kGroups; ++gno) {
        const int r = zuv.appendRow();
        zuv.setField(u"ucretacik", gno <= ucretgrup.size() ? ucretgrup[gno - 1].first : QString());
        zuv.setField(u"ucret_id", QString::number(gno));
        for (const char16_t* c : {u"toplam", u"odenen", u"kalan", u"gecikme"}) zuv.setField(c, QVariant::fromValue(Decimal()));
        for (int i = 1; i <= 9; ++i) zuv.setValue(r, zuv.columnIndex(QStringLiteral("parca%1").arg(i)), 0);
    }
    zuv.goFirst();
}

void refreshGroups(const ResultSet& ogrtum, const RefreshRequest& req, ResultSet& zuv,
                   const QList<QPair<QString, int>>& ucretgrup)
{
    const auto totals = groupTotals(ogrtum);
    for (int r = 0; r < zuv.rowCount(); ++r) {
        const int gno = groupNumber(zuv.value(r, zuv.columnIndex(u"ucret_id")));
        if (gno == 0 || !req.covers(gno)) continue;
        zuv.setValue(r, zuv.columnIndex(u"toplam"), QVariant::fromValue(totals[gno].toplam));
        zuv.setValue(r, zuv.columnIndex(u"odenen"), QVariant::fromValue(totals[gno].odenen));
        zuv.setValue(r, zuv.columnIndex(u"kalan"), QVariant::fromValue(totals[gno].kalan()));
        // Cleared first, so a group that has lost its BILGI row does not keep the parts of an
        // earlier refresh.
        for (int k = 0; k < 9; ++k) zuv.setValue(r, zuv.columnIndex(QStringLiteral("parca%1").arg(k + 1)), 0);
        // The price parts of the group's (last) BILGI row.
        for (int pos = 0; pos < ogrtum.count(); ++pos) {
            const int o = ogrtum.rowAt(pos);
            if (groupNumber(ogrtum.value(o, ogrtum.columnIndex(u"ucret_id"))) != gno) continue;
            if (textAt(ogrtum, o, u"islem").trimmed() != u"BILGI") continue;
            const FeeCalc c = decodeFeeCalc(ogrtum.value(o, ogrtum.columnIndex(u"aciklama")),
                                            ogrtum.value(o, ogrtum.columnIndex(u"rez4")),
                                            ogrtum.value(o, ogrtum.columnIndex(u"rez5")));
            for (int k = 0; k < 9; ++k) zuv.setValue(r, zuv.columnIndex(QStringLiteral("parca%1").arg(k + 1)), c.parts[k]);
            // Reached only for a group with a BILGI row; without one the name in zuv stays as it
            // was, as it does for a group past the end of ucretgrup.
            if (gno <= ucretgrup.size()) zuv.setValue(r, zuv.columnIndex(u"ucretacik"), ucretgrup[gno - 1].first);
        }
    }
}

GroupTotals accountTotals(const ResultSet& zuv)
{
    GroupTotals t;
    for (int p = 0; p < zuv.count(); ++p) {
        const int r = zuv.rowAt(p);
        t.toplam += amountAt(zuv, r, u"toplam");
        t.odenen += amountAt(zuv, r, u"odenen");
    }
    return t;
}

namespace {

// The 14 fixed columns take the places 0 to 13, and buildStatement relies on that count when it
// copies the account row; a column added here moves the border there.
QList<ColumnDef> statementColumns(const ResultSet& ogrtum)
{
    QList<ColumnDef> cols{ColumnDef::text(QStringLiteral("exislem"), 20),   ColumnDef::date(QStringLiteral("extarih1")),
                          ColumnDef::numeric(QStringLiteral("extoplam"), 10, 2), ColumnDef::date(QStringLiteral("extarih2")),
                          ColumnDef::numeric(QStringLiteral("exodenen"), 10, 2), ColumnDef::text(QStringLiteral("exborc"), 20),
                          ColumnDef::numeric(QStringLiteral("exkalan"), 10, 2), ColumnDef::numeric(QStringLiteral("exkalan2"), 10, 2),
                          ColumnDef::text(QStringLiteral("exucret"), 50),       ColumnDef::text(QStringLiteral("tus1"), 1),
                          ColumnDef::text(QStringLiteral("tus2"), 1),           ColumnDef::text(QStringLiteral("exbelge"), 20),
                          ColumnDef::numeric(QStringLiteral("exgecik"), 10, 2), ColumnDef::numeric(QStringLiteral("renk"), 10)};
    for (const ColumnDef& c : ogrtum.columns())
        if (!std::any_of(cols.begin(), cols.end(), [&](const ColumnDef& d) { return d.name.compare(c.name, Qt::CaseInsensitive) == 0; }))
            cols << c;
    return cols;
}

}  // namespace

void buildStatement(const ResultSet& ogrtum, const ResultSet& zuv, const QList<QPair<QString, int>>& ucretgrup,
                    ResultSet& hesap)
{
    hesap.setColumns(statementColumns(ogrtum));
    // One cell more than there are groups, so the group number is the index; cell 0 stays zero for
    // rows without a group.
    std::array<Decimal, kGroups + 1> start{};
    for (int r = 0; r < zuv.rowCount(); ++r) {
        const int gno = groupNumber(zuv.value(r, zuv.columnIndex(u"ucret_id")));
        if (gno > 0) start[gno] = amountAt(zuv, r, u"toplam");
    }
    const int uidCol = ogrtum.columnIndex(u"ucret_id");
    // One pass over ogrtum per group number keeps the account's order inside a group and lets both
    // balances start afresh. Rows without a group come first, from pass 0.
    for (int gno = 0; gno <= kGroups; ++gno) {
        Decimal running, remaining = start[gno];
        for (int pos = 0; pos < ogrtum.count(); ++pos) {
            const int o = ogrtum.rowAt(pos);
            if (groupNumber(uidCol < 0 ? QVariant() : ogrtum.value(o, uidCol)) != gno) continue;
            const QString kind = textAt(ogrtum, o, u"islem").trimmed();
            if (kind != u"PESIN" && kind != u"TAXIT" && kind != u"ODEME") continue;
            const int h = hesap.appendRow();
            for (int c = 0; c < ogrtum.columnCount(); ++c) {
                const int hc = hesap.columnIndex(ogrtum.column(c).name);
                // Places below 14 belong to the statement's own columns. An account column named
                // like one of them, tus1 for instance, is not copied over it.
                if (hc >= 14) hesap.setValue(h, hc, ogrtum.value(o, c));
            }
            const Decimal debt = kurus(amountAt(ogrtum, o, u"miktar"));
            const Decimal paid = kurus(amountAt(ogrtum, o, u"tahsil"));
            const QDate d = platform::parseDateText(textAt(ogrtum, o, u"tarih"));
            QString label = platform::rtrim(textAt(ogrtum, o, u"taksit"));
            // Debts show their day as due date in extarih1, payments show it in extarih2; the
            // branches below blank the other one.
            QVariant due = d, paidOn = d;
            if (kind == u"PESIN") {
                label = QStringLiteral(" PeşinatBorç");
                paidOn = QVariant();
            } else if (kind == u"ODEME") {
                label = QStringLiteral("Tahsilat");
                due = QVariant();
            } else {
                paidOn = QVariant();
            }
            hesap.setField(u"exislem", label);
            hesap.setField(u"extarih1", due);
            hesap.setField(u"extarih2", paidOn);
            hesap.setField(u"extoplam", QVariant::fromValue(debt));
            hesap.setField(u"exodenen", QVariant::fromValue(paid));
            hesap.setField(u"exborc", platform::rtrim(textAt(ogrtum, o, u"borctur")));
            hesap.setField(u"exbelge", platform::rtrim(textAt(ogrtum, o, u"belgeno")));
            hesap.setField(u"exucret", gno > 0 && gno <= ucretgrup.size() ? ucretgrup[gno - 1].first : QString());
            hesap.setField(u"exgecik", QVariant::fromValue(Decimal()));
            hesap.setField(u"renk", 0);
            if (gno > 0) {
                // exkalan adds up booked debts less payments, exkalan2 takes payments off the
                // group's toplam. With toplam 1000, a PESIN of 200, a payment of 200 and a TAXIT
                // of 400, exkalan runs 200, 0, 400 and exkalan2 runs 1000, 800, 800.
                running += debt - paid;
                remaining -= paid;
                hesap.setField(u"exkalan", QVariant::fromValue(running));
                hesap.setField(u"exkalan2", QVariant::fromValue(remaining));
            } else {
                hesap.setField(u"exkalan", QVariant::fromValue(Decimal()));
                hesap.setField(u"exkalan2", QVariant::fromValue(Decimal()));
            }
        }
    }
    hesap.goFirst();
}

void buildGeneralStatement(const ResultSet& hesap, ResultSet& silextre)
{
    // Working on a copy lets the filter be dropped without touching the one on hesap, so rows
    // hidden there are included here.
    silextre = hesap;
    silextre.clearFilter();
    // Rows of a group stay in statement order: the physical row number breaks ties.
    const int n = silextre.rowCount();
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    const QCollator& coll = platform::turkishCollator();
    const int c = silextre.columnIndex(u"exucret");
    // Sorts row numbers, not rows. Groups whose names compare equal, such as two empty ones, end
    // up side by side in statement order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return coll.compare(silextre.text(a, c), silextre.text(b, c)) < 0;
    });
    ResultSet sorted(silextre.columns());
    for (int r : order) {
        if (silextre.isRemoved(r)) continue;
        const int s = sorted.appendRow();
        for (int col = 0; col < silextre.columnCount(); ++col) sorted.setValue(s, col, silextre.value(r, col));
    }
    sorted.goFirst();
    silextre = std::move(sorted);
}

}  // namespace accounting
