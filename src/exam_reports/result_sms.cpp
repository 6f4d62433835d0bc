/*
 * Builds the message text of a result row and, from the same options, a sample text and a length
 * estimate. SmsOptions carries the ticks, the wording and the stored estimates; the caption
 * functions make labels from it, and the rebuild functions turn label lengths into estimates that
 * smsCount adds up. buildSmsBatch runs smsMessage over the view of cur_sele1 and fills the cursor
 * sill. After a change of wording or mode the matching rebuild must run, or smsCount works from
 * old lengths.
 */
#include "exam_reports/result_sms.h"

#include "core/globals.h"
#include "core/text_routines.h"
#include "exam_reports/result_cards.h"

#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace exam_reports {

namespace {

int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }
int maxPoints() { return std::clamp(g().maxpuan.toInt(), 0, 9); }

Decimal numberOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c) || !rs.column(c).isNumeric()) return Decimal();
    return rs.number(row, c);
}

QString whole(const ResultSet& rs, int row, const QString& column)
{
    return QString::number(numberOf(rs, row, column).wholePart());
}

QString textOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

QString cutName(const SmsOptions& o, int t) { return g().r_dersler[size_t(t)][6].left(o.dersHarf).trimmed(); }

}  // namespace

// Ticks beyond maxtest and maxpuan stay false from the array initialisers. The exam name's
// estimate is its trimmed length plus one for the space that follows it.
SmsOptions SmsOptions::defaults()
{
    SmsOptions o;
    o.infoEstimate[2] = int(g().ak_sinav_ad.toString().trimmed().size()) + 1;
    for (int t = 1; t <= maxTests(); ++t) o.test[size_t(t)] = true;
    for (int p = 1; p <= maxPoints(); ++p) o.point[size_t(p)] = true;
    rebuildTestEstimates(o);
    rebuildPointEstimates(o);
    return o;
}

// In net mode a lesson cut to Mat gives "Mat Net:". Otherwise the zeros hold the place of
// two-digit counts so that the length can serve as an estimate, and smsMessage writes its own
// labels in that mode instead of using this text.
QString testCaption(const SmsOptions& o, int t)
{
    const QString n = cutName(o, t);
    if (o.netMode) return (n + u' ' + o.netIfade.trimmed()).trimmed();
    return n + QStringLiteral(" D:00 ") + n + QStringLiteral(" Y:00 ");
}

// The outer trim removes the joining space when puanIfade is empty, so the caption is then the
// score name alone.
QString pointCaption(const SmsOptions& o, int p)
{
    return (g().r_puanlar.value(p).toString().left(o.puanHarf).trimmed() + u' ' + o.puanIfade.trimmed()).trimmed();
}

// All 12 entries are rewritten, and those above maxtest become 0, so no length from an earlier
// model remains. "Mat Net:" has 8 letters and gives 8 + 7 = 15; the other mode adds nothing, as
// its caption already includes the digits.
void rebuildTestEstimates(SmsOptions& o)
{
    for (int t = 1; t <= 12; ++t)
        o.testEstimate[size_t(t)] = t <= maxTests() ? int(testCaption(o, t).size()) + (o.netMode ? 7 : 0) : 0;
}

void rebuildPointEstimates(SmsOptions& o)
{
    for (int p = 1; p <= 9; ++p) o.pointEstimate[size_t(p)] = p <= maxPoints() ? int(pointCaption(o, p).size()) + 8 : 0;
}

QString smsSample(const SmsOptions& o)
{
    const auto& G = g();
    QString s;
    if (o.name) s += QStringLiteral("[a d ı  s o y a d ı] ");
    if (o.date) s += G.ak_sinav_tar.toString().trimmed() + u' ';
    if (o.examName) s += G.ak_sinav_ad.toString().trimmed() + u' ';
    s += QStringLiteral("KATILIM:00000 ");
    for (int t = 1; t <= maxTests(); ++t)
        if (o.test[size_t(t)]) s += testCaption(o, t) + (o.netMode ? QStringLiteral("[xx,xx] ") : QString());
    for (int p = 1; p <= maxPoints(); ++p)
        if (o.point[size_t(p)]) s += pointCaption(o, p) + QStringLiteral("[xxx,xx] ") + QStringLiteral("Sira:[xxxx] ");
    return s;
}

// Starts at 12 and adds the stored estimate of each ticked part, with 10 more for each point. Two
// tests at 15, one point at 11 and info parts of 21, 11 and 9 give 12 + 30 + 21 + 41 = 104.
int smsCount(const SmsOptions& o)
{
    int n = 12;
    for (int t = 1; t <= maxTests(); ++t)
        if (o.test[size_t(t)]) n += o.testEstimate[size_t(t)];
    for (int p = 1; p <= maxPoints(); ++p)
        if (o.point[size_t(p)]) n += o.pointEstimate[size_t(p)] + 10;
    const bool info[] = {o.name, o.date, o.examName};
    for (int i = 0; i < 3; ++i)
        if (info[i]) n += o.infoEstimate[size_t(i)];
    return n;
}

QString smsMessage(const SmsOptions& o, const ResultSet& rs, int row)
{
    const auto& G = g();
    QString m;
    if (o.name) m += textOf(rs, row, QStringLiteral("isim")).trimmed() + u' ';
    if (o.date) m += G.ak_sinav_tar.toString() + u' ';
    if (o.examName) m += G.ak_sinav_ad.toString().trimmed() + u' ';
    if (o.katilim) m += QStringLiteral("KATILIM:") + whole(rs, row, QStringLiteral("kat_5")) + u' ';
    // Type 5 reports one set of totals and ignores the test ticks and netMode. The blanks are what
    // remains of r_ssgercek[1][6]: 40 with 25 right and 9 wrong leaves 6.
    if (G.ak_sinav.toInt() == 5) {
        const qint64 d = numberOf(rs, row, QStringLiteral("testd10")).wholePart();
        const qint64 y = numberOf(rs, row, QStringLiteral("testy10")).wholePart();
        m += QStringLiteral(" Dogru:") + QString::number(d) + QStringLiteral(" Yanlis:") + QString::number(y) + u' ' +
             QStringLiteral("Bos:") + QString::number(G.r_ssgercek[1][6] - d - y) + u' ';
    } else if (o.netMode) {
        // The total covers the ticked tests only, and it is left out when it is zero or negative,
        // although the single nets are still printed.
        Decimal sum;
        for (int t = 1; t <= maxTests(); ++t) {
            if (!o.test[size_t(t)]) continue;
            const Decimal net = numberOf(rs, row, QStringLiteral("testnet%1").arg(t));
            sum = sum + net;
            m += testCaption(o, t) + fitNumber(net, 2, 5) + u' ';
        }
        if (sum > Decimal()) m += QStringLiteral("Toplam Net:") + fitNumber(sum, 2, 6) + u' ';
    } else {
        for (int t = 1; t <= maxTests(); ++t) {
            if (!o.test[size_t(t)]) continue;
            const QString n = cutName(o, t), k = QString::number(t);
            m += n + QStringLiteral(" D:") + whole(rs, row, QStringLiteral("testd") + k + u'0') + u' ' + n + QStringLiteral(" Y:") +
                 whole(rs, row, QStringLiteral("testy") + k + u'0') + u' ';
        }
    }
    for (int p = 1; p <= maxPoints(); ++p) {
        if (!o.point[size_t(p)]) continue;
        const Decimal v = numberOf(rs, row, (QStringLiteral("puan%1").arg(p) + u'0'));
        // A score that is absent, null or not above zero is dropped together with its rank.
        if (!(v > Decimal())) continue;
        m += pointCaption(o, p) + u':' + fitNumber(v, 3, 7) + u' ';
        if (o.sira) m += QStringLiteral("Sira:") + whole(rs, row, (QStringLiteral("sira%1").arg(p) + u'0')) + u' ';
    }
    return m;
}

// Values are set by position, so the indexes 0 to 4 must follow the column order given to
// setColumns.
void buildSmsBatch(const SmsOptions& o)
{
    ResultSet& sele1 = platform::cursor(QStringLiteral("cur_sele1"));
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    sill.setColumns({ColumnDef::text(QStringLiteral("adisoyadi"), 25), ColumnDef::text(QStringLiteral("kendi_gsm"), 20),
                     ColumnDef::text(QStringLiteral("sms"), 250), ColumnDef::text(QStringLiteral("sms2"), 250),
                     ColumnDef::numeric(QStringLiteral("ogr_id"), 10)});
    for (int pos = 0; pos < sele1.count(); ++pos) {
        const int row = sele1.rowAt(pos);
        const int r = sill.appendRow();
        sill.setValue(r, 0, textOf(sele1, row, QStringLiteral("isim")));
        const QString tel = textOf(sele1, row, QStringLiteral("telefon"));
        // A number of 9 characters or fewer leaves the phone cell empty, but the row is kept.
        // Messages are cut to 250, the width of the sms column, and the rest does not carry over
        // to sms2.
        sill.setValue(r, 1, tel.trimmed().size() > 9 ? opf::TELNOYAP(tel) : QString());
        sill.setValue(r, 2, smsMessage(o, sele1, row).left(250));
        sill.setValue(r, 3, QString());
        sill.setValue(r, 4, QVariant::fromValue(numberOf(sele1, row, QStringLiteral("ogr_id"))));
    }
    sill.goFirst();
    sele1.goFirst();
}

}  // namespace exam_reports
