/*
 * Prepares invoice rows in the shared cursor maden2 and reserves the numbers printed on them.
 * makeRows builds the set, then fillByValue or fillByInstalments writes date, product and amounts
 * into it, and claimNumbers numbers the rows whose total is not zero. The order matters, since
 * numbering looks at the totals already filled in. The next free number lives in a settings row of
 * the database that several stations share, so it is changed only by a conditional UPDATE;
 * releaseNumbers uses the same statement to step back.
 */
#include "accounting/invoice.h"

#include "accounting/fee_rows.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/file/file_writer.h"
#include "platform/text/formats.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>

namespace accounting::invoice {

using platform::ColumnDef;
using platform::ResultSet;

namespace {

const QString kSet = QStringLiteral("maden2");

// A missing column and a null both come back as an empty string, so callers need no check of their
// own.
QString text(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

// A column the set does not have is skipped without an error.
void put(ResultSet& rs, int row, QStringView column, const QVariant& v)
{
    const int c = rs.columnIndex(column);
    if (c >= 0) rs.setValue(row, c, v);
}

QVariant money(Decimal d) { return QVariant::fromValue(kurus(d)); }

}  // namespace

// The order is part of the meaning: product numbers are 1-based positions in this list, and
// fillByInstalments uses the same position to pick the price part of the fee calculation.
const QStringList& products()
{
    static const QStringList p{QStringLiteral("EĞİTİM"), QStringLiteral("YEMEK"), QStringLiteral("SERVİS"),
                               QStringLiteral("KIYAFET"), QStringLiteral("KİTAP"), QStringLiteral("KANTİN"),
                               QStringLiteral("DİĞER")};
    return p;
}

const QStringList& layoutTypes()
{
    static const QStringList t{QStringLiteral("A4 Yarım"), QStringLiteral("A4 Tam boy"), QStringLiteral("A4  Dikey-3 Nüsha"),
                               QStringLiteral("A4  Yatay-3 Nüsha"), QStringLiteral("A5")};
    return t;
}

void prepareLayout(const QString& workdir)
{
    QDir dir(workdir);
    dir.mkpath(QStringLiteral("fatura"));
    const QString target = dir.filePath(QStringLiteral("fatura/fatura3.ktb"));
    const QString source = dir.filePath(QStringLiteral("webyazici1/fatura3.ktb"));
    if (!QFileInfo::exists(target) && QFileInfo::exists(source)) platform::copyWholeFile(source, target);
}

void makeRows(bool fromAccount)
{
    auto& G = core::g();
    ResultSet& m = platform::cursor(kSet);
    m.setColumns({ColumnDef::text(QStringLiteral("ogrenci"), 30),     ColumnDef::text(QStringLiteral("veliadi"), 30),
                  ColumnDef::text(QStringLiteral("sinif"), 12),       ColumnDef::numeric(QStringLiteral("fattutar"), 14, 2),
                  ColumnDef::text(QStringLiteral("adres1"), 130),     ColumnDef::text(QStringLiteral("ogrtc"), 11),
                  ColumnDef::text(QStringLiteral("velitc"), 11),      ColumnDef::text(QStringLiteral("ogrtel"), 15),
                  ColumnDef::text(QStringLiteral("velitel"), 15),     ColumnDef::numeric(QStringLiteral("ogr_id"), 10),
                  ColumnDef::text(QStringLiteral("no"), 12),          ColumnDef::text(QStringLiteral("borclu"), 30),
                  ColumnDef::text(QStringLiteral("vadr1"), 130),      ColumnDef::text(QStringLiteral("vkimlik"), 11),
                  ColumnDef::date(QStringLiteral("tarih")),           ColumnDef::text(QStringLiteral("urunkodu"), 30),
                  ColumnDef::numeric(QStringLiteral("tutar"), 14, 2), ColumnDef::numeric(QStringLiteral("kdvoran"), 2),
                  ColumnDef::numeric(QStringLiteral("kdv"), 14, 2),   ColumnDef::numeric(QStringLiteral("toplam"), 14, 2),
                  ColumnDef::numeric(QStringLiteral("miktar"), 4),    ColumnDef::numeric(QStringLiteral("faturano"), 10)});
    // The account branch makes one row from the ak_ globals and takes the down payment as
    // fattutar; the register branch makes one row per entry of maden with fattutar 0.
    if (fromAccount) {
        const int r = m.appendRow();
        put(m, r, u"ogrenci", G.ak_oad);
        put(m, r, u"veliadi", G.ak_vad);
        put(m, r, u"sinif", G.ak_osin);
        put(m, r, u"adres1", G.ak_vadr);
        put(m, r, u"ogrtc", G.ak_otc);
        put(m, r, u"velitc", G.ak_vtc);
        put(m, r, u"ogrtel", G.ak_otel);
        put(m, r, u"fattutar", money(G.ak_pesin));
        put(m, r, u"no", G.ak_ono);
        put(m, r, u"ogr_id", G.ak_oid);
    } else {
        const ResultSet& maden = platform::cursor(QStringLiteral("maden"));
        for (int p = 0; p < maden.count(); ++p) {
            const int s = maden.rowAt(p);
            const int r = m.appendRow();
            put(m, r, u"ogrenci", text(maden, s, u"adisoyadi"));
            put(m, r, u"no", text(maden, s, u"no"));
            const int id = maden.columnIndex(u"ogr_id");
            // Left null when the register has no id; fillByInstalments later skips such a row
            // because it cannot be matched to a calculation.
            if (id >= 0 && !maden.isNull(s, id)) put(m, r, u"ogr_id", maden.value(s, id));
            put(m, r, u"veliadi", text(maden, s, u"akraadi"));
            put(m, r, u"ogrtc", text(maden, s, u"ogkimno"));
            put(m, r, u"velitc", text(maden, s, u"akratc"));
            put(m, r, u"sinif", text(maden, s, u"sinif"));
            put(m, r, u"ogrtel", text(maden, s, u"ogrtel2"));
            // Trailing blanks are cut from each address part before joining, so the parts stand
            // one blank apart.
            put(m, r, u"adres1", platform::rtrim(text(maden, s, u"ogradr1")) + u' ' + platform::rtrim(text(maden, s, u"ogradr2")) +
                                     u' ' + platform::rtrim(text(maden, s, u"ogradr3")));
            put(m, r, u"fattutar", money({}));
        }
    }
    m.goFirst();
}

namespace {

// The net amount of a gross one in kuruş, rounded once (half away from zero) from the exact
// quotient: going through the four places of a division first can round a kuruş the wrong
// way (1010.51 at 1 % is 1000.50, not 1000.51).
Decimal netOf(Decimal gross, int rate)
{
    // In ten-thousandths the gross in kuruş is already multiplied by 100: its quotient by
    // (100 + rate) is the net in kuruş.
    const std::int64_t num = kurus(gross).raw(), den = 100 + rate;
    // A rate of -100 or lower would make the divisor zero or negative; the net is then 0.
    if (den <= 0) return {};
    const std::int64_t q = num / den, rem = num % den;
    // Integer division cuts toward zero and the remainder takes the sign of the gross, so the
    // remainder is compared by size and the correction moves away from zero. For 119.97 at 18 %:
    // 1199700 / 118 gives 10166 with remainder 112, and 224 >= 118 raises it to 10167, which is
    // 101.67.
    const std::int64_t k = (rem < 0 ? -rem : rem) * 2 >= den ? q + (num < 0 ? -1 : 1) : q;
    // Back from kuruş to ten-thousandths, the raw unit of Decimal.
    return Decimal::fromRaw(k * 100);
}

}  // namespace

// The VAT is what remains after the net is rounded, not a rounded figure of its own, so net plus
// VAT equals the gross to the kuruş. Three at 39.99 with 18 % give gross 119.97, net 101.67 and
// VAT 18.30.
Line line(int quantity, Decimal unitPrice, int rate)
{
    Line l;
    l.gross = kurus(Decimal::fromInt(quantity) * unitPrice);
    l.net = netOf(l.gross, rate);
    l.vat = l.gross - l.net;
    return l;
}

namespace {

// Completes a row made by makeRows: the debtor's name, identity number and address are copied from
// the parent and address columns already there. A product number outside the list leaves urunkodu
// empty.
void fill(ResultSet& m, int r, const QDate& date, int product, int quantity, const Line& l, int rate)
{
    put(m, r, u"borclu", text(m, r, u"veliadi"));
    put(m, r, u"vkimlik", text(m, r, u"velitc"));
    put(m, r, u"vadr1", text(m, r, u"adres1"));
    put(m, r, u"tarih", date);
    put(m, r, u"urunkodu", products().value(product - 1));
    put(m, r, u"tutar", money(l.net));
    put(m, r, u"kdvoran", rate);
    put(m, r, u"kdv", money(l.vat));
    put(m, r, u"toplam", money(l.gross));
    put(m, r, u"miktar", quantity);
}

}  // namespace

bool fillByValue(const QDate& date, int product, int quantity, Decimal unitPrice, int rate)
{
    const Line l = line(quantity, unitPrice, rate);
    // Tested before the cursor is touched, so a refused amount leaves the rows as they were.
    if (l.gross <= Decimal()) return false;
    ResultSet& m = platform::cursor(kSet);
    for (int r = 0; r < m.rowCount(); ++r)
        if (!m.isRemoved(r)) fill(m, r, date, product, quantity, l, rate);
    m.goFirst();
    return true;
}

bool fillByInstalments(const QDate& date, int product, int divisor, int rate, int group)
{
    auto& G = core::g();
    if (opf::sql_oku(QString(), G.sql_muh, QStringLiteral("bilgiler"), QStringLiteral("rec_no"),
                     {QStringLiteral("islem = :islem"), QStringLiteral("sezon = :ak_sezon"), G.ak_kosul_a},
                     {{QStringLiteral("islem"), QStringLiteral("BILGI")}}) < 1) {
        G.hata = QStringLiteral("hata");
        return false;
    }
    const ResultSet& b = platform::cursor(QStringLiteral("bilgiler"));
    // The product is held to 1..7 and turned into a 0-based index of the price parts.
    const size_t part = size_t(std::clamp(product, 1, 7) - 1);
    auto calcOf = [&](int r) {
        return decodeFeeCalc(b.value(r, b.columnIndex(u"aciklama")), b.value(r, b.columnIndex(u"rez4")),
                             b.value(r, b.columnIndex(u"rez5")));
    };
    // Each student's calculation (rows by rec_no, the last one counts): of the group invoiced,
    // or else the last one pricing the product, before the last one of any group.
    struct Found {
        int any = -1, pricing = -1;
    };
    QHash<qint64, Found> found;
    const int ogr = b.columnIndex(u"rec_ogr");
    const int uid = b.columnIndex(u"ucret_id");
    for (int r = 0; r < b.rowCount(); ++r) {
        // A calculation without a student key cannot belong to a row and is passed over.
        if (ogr < 0 || b.isNull(r, ogr)) continue;
        if (group > 0 && (uid < 0 || groupNumber(b.value(r, uid)) != group)) continue;
        // The first access creates an entry with both indexes at -1; later rows of the same
        // student overwrite them, which is how the last one wins.
        Found& f = found[b.number(r, ogr).rounded(0).raw() / Decimal::kOne];
        f.any = r;
        if (calcOf(r).parts[part] != 0) f.pricing = r;
    }
    ResultSet& m = platform::cursor(kSet);
    const int id = m.columnIndex(u"ogr_id");
    // The divisor is kept within 1..24, which also rules out a division by zero.
    const int d = std::clamp(divisor, 1, 24);
    for (int r = 0; r < m.rowCount(); ++r) {
        if (m.isRemoved(r) || m.isNull(r, id)) continue;
        const auto it = found.constFind(m.number(r, id).rounded(0).raw() / Decimal::kOne);
        // A student without a matching calculation keeps the row as it stands, including any
        // amount from an earlier fill.
        if (it == found.constEnd()) continue;
        const FeeCalc c = calcOf(it->pricing >= 0 ? it->pricing : it->any);
        // The share is rounded to kuruş before the VAT is taken out: a part of 10000 over 9 gives
        // 1111.11. A part of 0 gives a total of 0, and that row later takes no number.
        const Decimal amount = kurus(Decimal::fromInt(c.parts[part]) / Decimal::fromInt(d));
        Line l;
        l.gross = amount;
        l.net = netOf(amount, rate);
        l.vat = l.gross - l.net;
        fill(m, r, date, product, 1, l, rate);
    }
    m.goFirst();
    return true;
}

namespace {

struct Setting {
    qint64 recNo = 0;
    qint64 next = 1;
};

// Reads the first settings row of kind 37 for the institution, by rec_no. No connection, a failed
// query and an empty result all give nullopt; a null or a value below 1 reads as 1.
std::optional<Setting> readSetting()
{
    platform::Connection* c = opf::db();
    if (!c) return std::nullopt;
    ResultSet rs;
    if (c->query(QStringLiteral("SELECT rec_no, uu18 FROM ") + core::g().sql_demir +
                     QStringLiteral(" WHERE kes_sil_ad = 37 AND darum_a = :kurum ORDER BY rec_no"),
                 {{QStringLiteral("kurum"), core::g().ak_kurum_a}}, rs) < 1 ||
        rs.rowCount() == 0)
        return std::nullopt;
    Setting s;
    s.recNo = rs.number(0, 0).rounded(0).raw() / Decimal::kOne;
    const qint64 v = rs.isNull(0, 1) ? 0 : rs.number(0, 1).rounded(0).raw() / Decimal::kOne;
    s.next = v < 1 ? 1 : v;
    return s;
}

}  // namespace

// Only reads the setting and reserves nothing, so another station may take the number before
// claimNumbers runs.
std::optional<qint64> proposedNumber()
{
    const auto s = readSetting();
    if (!s) return std::nullopt;
    return s->next;
}

bool tryClaim(qint64 seen, qint64 end)
{
    platform::Connection* c = opf::db();
    if (!c) return false;
    // Checked against the value read: a claim of another station in between changes it.
    const QString sql = QStringLiteral("UPDATE ") + core::g().sql_demir +
                        QStringLiteral(" SET uu18 = :end WHERE kes_sil_ad = 37 AND darum_a = :kurum AND (uu18 = :seen OR "
                                       "(:seen2 = 1 AND (uu18 IS NULL OR uu18 < 1)))");
    // readSetting reports null and values below 1 as 1, so a claim that saw 1 must match those
    // rows too; seen2 carries the same value for that test. The claim counts only when exactly one
    // row was changed.
    return c->exec(sql, {{QStringLiteral("end"), end},
                         {QStringLiteral("kurum"), core::g().ak_kurum_a},
                         {QStringLiteral("seen"), seen},
                         {QStringLiteral("seen2"), seen}}) == 1 &&
           c->rowsAffected() == 1;
}

namespace {

// The one test for whether a row takes a number. Counting and numbering both use it, so the size
// of the claimed block matches the numbers handed out.
bool numbered(const ResultSet& m, int row)
{
    const int c = m.columnIndex(u"toplam");
    return c >= 0 && !m.isNull(row, c) && !m.number(row, c).isZero();
}

}  // namespace

qint64 rowsToNumber()
{
    const ResultSet& m = platform::cursor(kSet);
    qint64 n = 0;
    for (int p = 0; p < m.count(); ++p) n += numbered(m, m.rowAt(p)) ? 1 : 0;
    return n;
}

std::optional<Claim> claimNumbers(std::optional<qint64> typed, QString* why)
{
    platform::Connection* c = opf::db();
    ResultSet& m = platform::cursor(kSet);
    if (!c) return std::nullopt;
    const int col = m.columnIndex(u"faturano");
    // Old numbers are cleared first, so after any failure below no row still shows a number from
    // an earlier claim.
    for (int p = 0; p < m.count(); ++p) m.setValue(m.rowAt(p), col, QVariant());
    const qint64 count = rowsToNumber();
    // Each attempt reads the setting afresh, because a failed tryClaim may mean that another
    // station moved it; after ten failures the claim is given up.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto s = readSetting();
        if (!s) return std::nullopt;
        Claim claim;
        claim.count = count;
        claim.before = claim.after = s->next;
        claim.first = typed && *typed > 0 ? *typed : s->next;
        if (count == 0) return claim;
        // The setting moves past the last number given but not backwards. With the setting at 120
        // and three rows, a typed 200 gives 203, while a typed 50 leaves 120.
        const qint64 end = std::max(s->next, claim.first + count);
        if (end > kLastNumber) {
            if (why)
                *why = QStringLiteral("Fatura numaraları %1 ile sınırlıdır: bu faturalar için numara kalmadı. Yeni fatura serisine "
                                      "geçmek için KURUM SABİTLERİ ekranının FATURA NO bölümünde \"Sıradaki Fatura No\" değerini "
                                      "1 yapıp kaydedin.")
                           .arg(kLastNumber);
            return std::nullopt;
        }
        if (!tryClaim(s->next, end)) continue;
        claim.after = end;
        qint64 n = claim.first;
        // Numbers follow the current order of the set, and rows without an amount leave no gap.
        for (int p = 0; p < m.count(); ++p)
            if (numbered(m, m.rowAt(p))) m.setValue(m.rowAt(p), col, n++);
        return claim;
    }
    return std::nullopt;
}

bool releaseNumbers(const Claim& claim)
{
    ResultSet& m = platform::cursor(kSet);
    const int col = m.columnIndex(u"faturano");
    for (int p = 0; p < m.count(); ++p) m.setValue(m.rowAt(p), col, QVariant());
    // Nothing was moved, either because no row had an amount or because the typed numbers lay
    // below the setting, so there is nothing to undo in the database.
    if (claim.after == claim.before) return true;
    return tryClaim(claim.after, claim.before);
}

QString reuseQuestion(qint64 first, qint64 count, qint64 next)
{
    if (count <= 0 || first >= next) return {};
    // Only the part of the block below next is reported: ten numbers from 95 with next at 100 give
    // the range 95 - 99.
    const qint64 last = std::min(first + count, next) - 1;
    const QString range = last > first ? QStringLiteral("%1 - %2").arg(first).arg(last) : QString::number(first);
    return QStringLiteral("Fatura No %1 daha önce verilmiş faturalarda kullanıldı (Sıradaki Fatura No: %2). Bu numaralar "
                          "yeniden verilsin mi?")
        .arg(range)
        .arg(next);
}

QString seriesEndNotice(qint64 next)
{
    if (next < kWarnFrom) return {};
    return QStringLiteral("Sıradaki Fatura No %1: fatura numaraları %2 ile sınırlıdır, %3 numara kaldı. Yeni fatura serisine "
                          "geçmek için KURUM SABİTLERİ ekranının FATURA NO bölümünde \"Sıradaki Fatura No\" değerini 1 yapıp "
                          "kaydedin.")
        .arg(next)
        .arg(kLastNumber)
        .arg(std::max<qint64>(0, kLastNumber - next));
}

}  // namespace accounting::invoice
