/*
 * Reads and writes the fee rows of an account: typed access to cells, filtering and totalling per
 * fee group, and the fixed-width texts that hold a fee calculation. cleanRows() takes rows out of
 * the view and groupTotals() walks only the view, so cleaning first decides what is counted.
 * encodeFeeCalc() and decodeFeeCalc() share one slot layout and have to change together, with
 * readSlot() doing the parsing for the decoder. parseRefresh() likewise reads what
 * refreshRequestFor() builds. Nothing here keeps state between calls.
 */
#include "accounting/fee_rows.h"

namespace accounting {

using platform::ResultSet;

Decimal kurus(Decimal v) { return v.rounded(2); }

int groupNumber(const QVariant& ucretId)
{
    if (!ucretId.isValid() || ucretId.isNull()) return 0;
    bool ok = false;
    const int n = ucretId.toString().trimmed().toInt(&ok);
    return ok && n >= 1 && n <= kGroups ? n : 0;
}

Decimal amountAt(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    // Logical columns take the numeric route too, so the silindi test in cleanRows() works on
    // either column type.
    if (rs.column(c).isNumeric() || rs.column(c).type == platform::ColumnType::Logical) return rs.number(row, c);
    return Decimal::fromVariant(rs.value(row, c));
}

QString textAt(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.value(row, c).toString();
}

namespace {

QString kindOf(const ResultSet& rs, int row) { return textAt(rs, row, u"islem").trimmed(); }

}  // namespace

void cleanRows(ResultSet& rows)
{
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isRemoved(r)) continue;
        const QString kind = kindOf(rows, r);
        bool keep = true;
        // silindi is tested before the kind, so a marked row goes whatever it holds; BILGI and
        // TAXIT rows then stay even with a zero amount.
        if (amountAt(rows, r, u"silindi") == Decimal::fromInt(1)) keep = false;
        else if (kind == u"PESIN") keep = !amountAt(rows, r, u"miktar").isZero();
        else if (kind == u"ODEME") keep = !amountAt(rows, r, u"tahsil").isZero();
        else if (kind != u"BILGI" && kind != u"TAXIT") keep = false;
        if (!keep) rows.removeRow(r);
    }
}

std::array<GroupTotals, kGroups + 1> groupTotals(const ResultSet& rows)
{
    std::array<GroupTotals, kGroups + 1> t{};
    const int uid = rows.columnIndex(u"ucret_id");
    if (uid < 0) return t;
    for (int p = 0; p < rows.count(); ++p) {
        const int r = rows.rowAt(p);
        const int gno = groupNumber(rows.value(r, uid));
        if (gno == 0) continue;
        const QString kind = kindOf(rows, r);
        // Each amount is rounded before it is added: two amounts of 10.004 give 20.00, whereas
        // rounding their sum would give 20.01.
        if (kind == u"PESIN" || kind == u"TAXIT") t[gno].toplam += kurus(amountAt(rows, r, u"miktar"));
        else if (kind == u"ODEME") t[gno].odenen += kurus(amountAt(rows, r, u"tahsil"));
    }
    return t;
}

// Position counts from 1. The scan stops at the first character that does not fit, so "  -.5x"
// yields "-.5", which is completed to "-0.5" before parsing; without a digit the result is 0.
Decimal readSlot(QStringView text, int position, int width)
{
    if (position < 1 || position > text.size()) return {};
    QStringView slot = text.mid(position - 1, width);
    int i = 0;
    while (i < slot.size() && slot[i] == u' ') ++i;
    const int start = i;
    if (i < slot.size() && slot[i] == u'-') ++i;
    bool dot = false;
    int digits = 0;
    for (; i < slot.size(); ++i) {
        // isDigit() also accepts digits of other scripts, hence the ASCII limit.
        if (slot[i].isDigit() && slot[i].unicode() < 128) ++digits;
        else if (slot[i] == u'.' && !dot) dot = true;
        else break;
    }
    if (digits == 0) return {};
    QString number = slot.mid(start, i - start).toString();
    if (number.endsWith(u'.')) number.chop(1);
    if (number.startsWith(u'.')) number.prepend(u'0');
    if (number.startsWith(QStringLiteral("-."))) number.insert(1, u'0');
    return Decimal::parse(number).value_or(Decimal());
}

FeeCalc decodeFeeCalc(const QVariant& aciklama, const QVariant& rez4, const QVariant& rez5)
{
    auto str = [](const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); };
    const QString a = str(aciklama);
    FeeCalc c;
    c.net = readSlot(a, 1, 10);
    c.discountTotal = readSlot(a, 11, 10);
    c.listPrice = readSlot(a, 21, 10);
    c.incentive = readSlot(a, 31, 10);
    for (int k = 0; k < 6; ++k) {
        // Six pairs of ten characters follow the four amounts: for k = 1 the amount is at 51 to 57
        // and the rate at 58 to 60.
        c.discount[k] = readSlot(a, 41 + 10 * k, 7);
        c.rate[k] = int(readSlot(a, 48 + 10 * k, 3).wholePart());
    }
    // Each column is read by itself before they are joined: a short rez4 pushes nothing.
    const QString parts = str(rez4).leftJustified(30, u' ', true) + str(rez5);
    // Part k = 6 starts at 31, the first character of rez5, which is why rez4 is padded or cut to
    // exactly 30.
    for (int k = 0; k < 9; ++k) c.parts[k] = readSlot(parts, 5 * k + 1, 5).wholePart();
    return c;
}

namespace {

bool put(QString& out, const QString& value, int width, bool right)
{
    if (value.size() > width) return false;
    out += right ? value.rightJustified(width) : value.leftJustified(width);
    return true;
}

}  // namespace

std::optional<EncodedFeeCalc> encodeFeeCalc(const FeeCalc& c)
{
    EncodedFeeCalc e;
    for (Decimal v : {c.net, c.discountTotal, c.listPrice, c.incentive})
        if (!put(e.aciklama, kurus(v).toString(2), 10, false)) return std::nullopt;
    for (int k = 0; k < 6; ++k) {
        if (c.rate[k] < 0 || c.rate[k] > 100) return std::nullopt;
        // Discounts keep one decimal only: 12.34 is stored as "   12.3" and decodes as 12.3.
        if (!put(e.aciklama, c.discount[k].rounded(1).toString(1), 7, true)) return std::nullopt;
        if (!put(e.aciklama, QString::number(c.rate[k]), 3, true)) return std::nullopt;
    }
    for (int k = 0; k < 9; ++k) {
        if (c.parts[k] < 0 || c.parts[k] > 99999) return std::nullopt;
        QString& out = k < 6 ? e.rez4 : e.rez5;
        // The range check above guarantees at most five digits, so put() cannot fail here. Parts 0
        // and 6, the first of each column, are left-aligned; readSlot() takes both alignments.
        put(out, QString::number(c.parts[k]), 5, k != 0 && k != 6);
    }
    return e;
}

RefreshRequest parseRefresh(const QVariant& yenile17)
{
    RefreshRequest r;
    const QString t = yenile17.toString().trimmed();
    if (t.compare(QStringLiteral(".t."), Qt::CaseInsensitive) == 0) {
        r.all = true;
        return r;
    }
    const QString head = QStringLiteral("ucret_id=");
    if (t.startsWith(head, Qt::CaseInsensitive)) {
        QString v = t.mid(head.size()).trimmed();
        // Quotes are optional: ucret_id='3' and ucret_id=3 both give group 3, while ucret_id='12'
        // gives 0, which covers nothing.
        if (v.size() >= 2 && v.startsWith(u'\'') && v.endsWith(u'\'')) v = v.mid(1, v.size() - 2);
        r.group = groupNumber(v);
    }
    return r;
}

QString refreshRequestFor(const QString& uid) { return QStringLiteral("ucret_id='") + uid.trimmed() + u'\''; }

}  // namespace accounting
