/*
 * Loads customers with their transactions, works out balances, searches both lists, saves edited
 * records and condenses SMS quantities into period tables. readCustomerList fills the two result
 * sets and has applyBalances add up the debts; overviewRows and smsRows then make sorted copies of
 * the transactions, and the rows of smsRows feed smsTable and smsDetails. Saving goes through the
 * shared field list g().alanlar, which has to be filled before opf::sql_yaz is called. The
 * customer a transaction belongs to also comes from g(), so it must be set beforehand. Searches
 * return view positions, whereas cells are read by row number, with rowAt translating between
 * them.
 */
#include "customers/customers.h"

#include "core/globals.h"
#include "core/login.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QDateTime>
#include <algorithm>
#include <map>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace customers {

namespace {

// Reads a cell as a whole number, dropping its fraction. A missing column and a NULL both count as
// zero, so sums and comparisons need no checks of their own, but a misspelt column name shows up
// as zeros and not as an error.
qint64 whole(const ResultSet& rs, int row, int col)
{
    if (col < 0 || rs.isNull(row, col)) return 0;
    return rs.number(row, col).wholePart();
}

// Gives an empty text for a missing column as well as for NULL, so callers can join texts without
// testing each part.
QString textAt(const ResultSet& rs, int row, QStringView column)
{
    const int col = rs.columnIndex(column);
    if (col < 0 || rs.isNull(row, col)) return {};
    return rs.text(row, col);
}

void copyCell(const ResultSet& from, int fromRow, int fromCol, ResultSet& to, int toRow, int toCol)
{
    // NULL is carried over explicitly, so that a copy keeps the difference between no value and
    // zero or an empty text.
    if (from.isNull(fromRow, fromCol)) to.setNull(toRow, toCol);
    else to.setValue(toRow, toCol, from.value(fromRow, fromCol));
}

// Rows of `rs` (view positions) newest first: by rec_no descending.
std::vector<int> newestFirst(const ResultSet& rs)
{
    // Collects row numbers, not view positions, so callers pass the results straight to the cell
    // functions. The source set itself is not reordered.
    std::vector<int> rows;
    for (int pos = 0; pos < rs.count(); ++pos) rows.push_back(rs.rowAt(pos));
    const int rec = rs.columnIndex(u"rec_no");
    // Rows with equal rec_no keep their view order. Without a rec_no column every key is zero and
    // the order stays as it was.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return whole(rs, a, rec) > whole(rs, b, rec); });
    return rows;
}

// The next matching position after `current`, wrapping; the current one when the current
// row is the last or nothing matches.
int findNext(int count, int current, const std::function<bool(int)>& matches)
{
    if (count <= 0) return -1;
    // With no current row the search starts from position 0, which is then tested last.
    if (current < 0) current = 0;
    if (current >= count - 1) return current;
    // Counting up to and including count brings the current position in as the final candidate.
    // With five rows and current 2 the order is 3, 4, 0, 1, 2.
    for (int i = 1; i <= count; ++i) {
        const int p = (current + i) % count;
        if (matches(p)) return p;
    }
    return current;
}

QString up(const QString& s) { return platform::trUpper(s.trimmed()); }

}  // namespace

// The names go into the SELECT of readCustomerList as they stand, so each must exist in the
// transaction table. applyBalances needs musteri_id, borc and alacak from here; if one were
// dropped, it would count as zero without an error.
QStringList listTransactionColumns()
{
    return {QStringLiteral("tarih"),     QStringLiteral("islem_c"),   QStringLiteral("aciklama"),
            QStringLiteral("borc"),      QStringLiteral("alacak"),    QStringLiteral("smsmik"),
            QStringLiteral("urunadi"),   QStringLiteral("okuladi"),   QStringLiteral("telefon"),
            QStringLiteral("kayitalan"), QStringLiteral("rec_no"),    QStringLiteral("saat"),
            QStringLiteral("musteri_id"), QStringLiteral("islem_n"),  QStringLiteral("il"),
            QStringLiteral("gorusulen"), QStringLiteral("kdv"),       QStringLiteral("islemtar"),
            QStringLiteral("id16"),      QStringLiteral("faturano"),  QStringLiteral("odemetur")};
}

// Returns an empty text on success, otherwise a message naming the table that could not be read.
// Both queries go into local sets first, so after a failure of either one the caller holds two
// empty sets and not customers without their transactions.
QString readCustomerList(platform::Connection& c, int renk, ResultSet& musteri, ResultSet& hareket)
{
    const QString customers = g().sqlmusteri;
    const QString moves = g().sqlhareket;
    musteri = ResultSet();
    hareket = ResultSet();
    ResultSet m;
    if (c.query(QStringLiteral("SELECT * FROM %1 WHERE renk = :renk ORDER BY rec_no").arg(c.dialect().quote(customers)),
                {{QStringLiteral("renk"), renk}}, m, platform::schema::find(customers)) < 1)
        return customers + QStringLiteral(" Dosyası açılamadı");
    // Not limited to the chosen renk: transactions of customers outside the list are read too.
    // Within a customer the newest comes first.
    ResultSet h;
    if (c.query(QStringLiteral("SELECT %1 FROM %2 WHERE musteri_id > 0 ORDER BY musteri_id, rec_no DESC")
                    .arg(listTransactionColumns().join(QStringLiteral(", ")), c.dialect().quote(moves)),
                {}, h, platform::schema::find(moves)) < 1)
        return moves + QStringLiteral(" Dosyası açılamadı");

    // The customers with their balance column.
    QList<ColumnDef> defs = m.columns();
    // The balance is not a column of the query; it is appended behind the last one, so its index
    // equals m.columnCount().
    defs << ColumnDef::numeric(QStringLiteral("kalanborc"), 10, 0);
    musteri.setColumns(defs);
    musteri.reserve(m.count());
    for (int pos = 0; pos < m.count(); ++pos) {
        const int from = m.rowAt(pos);
        const int to = musteri.appendRow();
        for (int col = 0; col < m.columnCount(); ++col) copyCell(m, from, col, musteri, to, col);
        // Zero holds the place until applyBalances writes the real figure.
        musteri.setValue(to, m.columnCount(), QVariant::fromValue(Decimal()));
    }
    hareket = std::move(h);
    // Has to come after the rows and the kalanborc column exist, since applyBalances fills cells
    // and adds none.
    applyBalances(musteri, hareket);
    musteri.goFirst();
    return {};
}

// Works in two passes: the transactions are summed per customer, then the sums are written into
// kalanborc. The total covers the customers in musteri, so sums of customers not listed there are
// left out. musteri must already have the kalanborc column.
qint64 applyBalances(ResultSet& musteri, const ResultSet& hareket)
{
    std::map<qint64, qint64> balance;
    const int id = hareket.columnIndex(u"musteri_id");
    const int borc = hareket.columnIndex(u"borc");
    const int alacak = hareket.columnIndex(u"alacak");
    for (int pos = 0; pos < hareket.count(); ++pos) {
        const int row = hareket.rowAt(pos);
        // Debit minus credit: 500 borc and 200 alacak leave 300, and a customer who paid more than
        // was charged goes negative. Fractions are dropped per amount before adding, so 10.90
        // counts as 10.
        balance[whole(hareket, row, id)] += whole(hareket, row, borc) - whole(hareket, row, alacak);
    }
    const int rec = musteri.columnIndex(u"rec_no");
    const int kalan = musteri.columnIndex(u"kalanborc");
    qint64 total = 0;
    for (int pos = 0; pos < musteri.count(); ++pos) {
        const int row = musteri.rowAt(pos);
        const auto it = balance.find(whole(musteri, row, rec));
        // A customer without transactions has no entry in the map and gets zero.
        const qint64 b = it == balance.end() ? 0 : it->second;
        musteri.setValue(row, kalan, QVariant::fromValue(Decimal::fromInt(b)));
        total += b;
    }
    g().KALANTOPLAM = total;
    return total;
}

// Returns a row number, not a view position, or -1 when the customer has no transaction. It
// compares rec_no over the whole set and so does not depend on the order of the rows.
int newestTransaction(const ResultSet& hareket, qint64 customer)
{
    const int id = hareket.columnIndex(u"musteri_id");
    const int rec = hareket.columnIndex(u"rec_no");
    int best = -1;
    for (int pos = 0; pos < hareket.count(); ++pos) {
        const int row = hareket.rowAt(pos);
        if (whole(hareket, row, id) != customer) continue;
        if (best < 0 || whole(hareket, row, rec) > whole(hareket, best, rec)) best = row;
    }
    return best;
}

// A number search looks for an exact rec_no from the top; the text searches look for a part of the
// text, starting after the current row, so repeating the same search steps through the matches.
SearchResult searchCustomers(const ResultSet& rs, SearchBy by, const QString& typed)
{
    SearchResult r;
    const int current = rs.hasCurrent() ? rs.positionOf(rs.current()) : -1;
    if (by == SearchBy::Number) {
        bool ok = false;
        const qint64 n = typed.trimmed().toLongLong(&ok);
        const int rec = rs.columnIndex(u"rec_no");
        // The first row is the answer when no rec_no matches or the text is not a number; -1 is
        // for an empty list.
        r.position = rs.count() > 0 ? 0 : -1;
        for (int pos = 0; ok && pos < rs.count(); ++pos)
            if (whole(rs, rs.rowAt(pos), rec) == n) {
                r.position = pos;
                break;
            }
        return r;
    }
    const QString text = up(typed);
    // The length is measured after trimming. A short text leaves the position where it was and
    // raises the flag for the caller.
    if (text.size() < 3) {
        r.tooShort = true;
        r.position = current;
        return r;
    }
    auto matchText = [&](int row) {
        switch (by) {
        case SearchBy::Name:
            // Name, city and district are joined with hyphens, so a typed text such as
            // "KOLEJ-ANKARA" can match across name and city.
            return up(textAt(rs, row, u"okuladi")) + u'-' + up(textAt(rs, row, u"il")) + u'-' +
                   up(textAt(rs, row, u"ilce")) + textAt(rs, row, u"smskod").trimmed();
        case SearchBy::Phone:
            return textAt(rs, row, u"tel1").trimmed() + textAt(rs, row, u"tel2").trimmed() +
                   textAt(rs, row, u"tels").trimmed();
        default: return textAt(rs, row, u"smskod").trimmed();
        }
    };
    // Both sides upper-cased by the same rule.
    r.position = findNext(rs.count(), current, [&](int pos) { return up(matchText(rs.rowAt(pos))).contains(text); });
    return r;
}

// Follows the text search of searchCustomers, with the same three-character minimum and the same
// stepping, but looks in okuladi and aciklama joined by a hyphen.
SearchResult searchTransactions(const ResultSet& rs, const QString& typed)
{
    SearchResult r;
    const int current = rs.hasCurrent() ? rs.positionOf(rs.current()) : -1;
    const QString text = up(typed);
    if (text.size() < 3) {
        r.tooShort = true;
        r.position = current;
        return r;
    }
    r.position = findNext(rs.count(), current, [&](int pos) {
        const int row = rs.rowAt(pos);
        return (up(textAt(rs, row, u"okuladi")) + u'-' + up(textAt(rs, row, u"aciklama"))).contains(text);
    });
    return r;
}

// Returns the message for the first entry that fails, or an empty text when both pass. The code is
// checked before the control number, so with two bad entries the code is reported.
QString provisioningEntryMessage(const QString& rez2, const QString& rez5)
{
    const QString code = rez2.trimmed();
    // Plain ASCII letters and digits pass: "AB12" is accepted, "ŞB12" is not. An empty code would
    // satisfy this test and is caught by the length check.
    const bool plain = std::all_of(code.begin(), code.end(), [](QChar ch) {
        return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
    });
    if (code.size() != 4 || !plain) return QString::fromUtf16(kMsgDataCode);
    if (rez5.trimmed().size() < 5) return QString::fromUtf16(kMsgControlNo);
    return {};
}

// Takes the customer from the current row, so musteri must have one. transactionPairs reads the
// same ak_musterino and ak_musteriad: a transaction saved afterwards goes to this customer unless
// they are set again.
void setProvisioningHandOver(const ResultSet& musteri)
{
    auto& G = g();
    const int row = musteri.current();
    G.ak_data = core::codeUpper(textAt(musteri, row, u"rez2").trimmed());
    G.ak_musteriad = textAt(musteri, row, u"okuladi").trimmed() + u' ' + textAt(musteri, row, u"referans").trimmed();
    G.ak_musterino = whole(musteri, row, musteri.columnIndex(u"rec_no"));
    G.AK_KONTROL = core::codeUpper(textAt(musteri, row, u"rez5").trimmed());
}

// The columns the customer form writes. saveCustomer walks this list, so a form field whose column
// is missing here is not saved. rec_no and the computed kalanborc are left out.
QStringList editorColumns()
{
    QStringList c{QStringLiteral("okuladi"),  QStringLiteral("il"),       QStringLiteral("kurucu1"),
                  QStringLiteral("tel1"),     QStringLiteral("kurucu2"),  QStringLiteral("tel2"),
                  QStringLiteral("sekreter"), QStringLiteral("tels"),     QStringLiteral("kayittar"),
                  QStringLiteral("verstar"),  QStringLiteral("smskod"),   QStringLiteral("smsfiyat"),
                  QStringLiteral("referans"), QStringLiteral("kayitalan"), QStringLiteral("faturaad"),
                  QStringLiteral("faturaadr"), QStringLiteral("faturavd"), QStringLiteral("faturavn"),
                  QStringLiteral("acik1"),    QStringLiteral("acik2"),    QStringLiteral("acik3"),
                  QStringLiteral("kurumtur")};
    for (int i = 1; i <= 15; ++i) c << QStringLiteral("prog%1").arg(i);
    c << QStringLiteral("ilce") << QStringLiteral("renk") << QStringLiteral("rez2") << QStringLiteral("rez5");
    return c;
}

// The values are looked up by column name. Keys outside editorColumns are ignored, and a column
// with no value in the map is still listed, with an invalid QVariant.
void saveCustomer(const QMap<QString, QVariant>& values)
{
    auto& alanlar = g().alanlar;
    // The list is shared with saveTransaction, so fields from an earlier save have to go first.
    alanlar.clear();
    for (const QString& column : editorColumns()) alanlar.append({column, values.value(column)});
    opf::sql_yaz(g().sqlmusteri, QStringLiteral("sql_musteri"), true);
}

QString odemeturText(int option) { return platform::rightAligned(option, 10); }

// Builds the column and value pairs for one transaction without writing anything. The customer
// comes from g() and not from t. The time is passed in for islemtar, while tarih and saat are
// taken from t as given.
QList<QPair<QString, QVariant>> transactionPairs(const Transaction& t, const QDateTime& now)
{
    auto& G = g();
    const int kind = t.kind;
    // kind counts from 1, so kind 2 takes islemler[1]. A kind outside the list gives an empty text
    // and is still stored in islem_n.
    const QString islemC = kind >= 1 && kind <= G.islemler.size() ? G.islemler[kind - 1] : QString();
    auto p = [](const char* name, const QVariant& v) { return QPair<QString, QVariant>(QLatin1String(name), v); };
    const QVariant musteri = G.ak_musterino, ad = G.ak_musteriad, il = G.ak_il;
    // The recording operator's name as far as its column reaches.
    const QVariant alan = G.mf_adsoy.toString().left(25);
    auto money = [](qint64 v) { return QVariant::fromValue(Decimal::fromInt(v)); };
    switch (kind) {
    // Kind 1 charges the customer: it fills borc, kdv, smsmik and urunadi and leaves alacak out.
    case 1:
        return {p("urunadi", t.urunadi), p("islem_c", islemC), p("islem_n", kind), p("borc", money(t.borc)),
                p("musteri_id", musteri), p("okuladi", ad), p("il", il), p("aciklama", t.aciklama),
                p("kdv", money(t.kdv)), p("gorusulen", t.gorusulen), p("telefon", t.telefon),
                p("smsmik", money(t.smsmik)), p("tarih", t.tarih), p("saat", t.saat), p("kayitalan", alan),
                p("islemtar", now)};
    // Kind 2 is the credit side: alacak with faturano and odemetur, and no borc or smsmik.
    case 2:
        return {p("alacak", money(t.alacak)), p("islem_c", islemC), p("islem_n", kind), p("faturano", t.faturano),
                p("musteri_id", musteri), p("okuladi", ad), p("il", il), p("aciklama", t.aciklama),
                p("odemetur", odemeturText(t.odeme)), p("gorusulen", t.gorusulen), p("kayitalan", alan),
                p("telefon", t.telefon), p("tarih", t.tarih), p("saat", t.saat), p("islemtar", now)};
    // Other kinds carry no amounts, just the description and contact fields.
    default:
        return {p("aciklama", t.aciklama), p("islem_c", islemC), p("islem_n", kind), p("tarih", t.tarih),
                p("musteri_id", musteri), p("okuladi", ad), p("il", il), p("gorusulen", t.gorusulen),
                p("telefon", t.telefon), p("kayitalan", alan), p("saat", t.saat), p("islemtar", now)};
    }
}

void saveTransaction(const Transaction& t)
{
    // Assigning replaces the whole shared list, so nothing from an earlier saveCustomer gets into
    // this record.
    g().alanlar = transactionPairs(t, QDateTime::currentDateTime());
    g().sql_yer = 0;
    opf::sql_yaz(g().sqlhareket, QStringLiteral("sql_hareket"), t.kind != 2);
}

// Copies a fixed choice of columns, in the order of the name list. Sorting by rec_no alone mixes
// the customers, unlike readCustomerList, which keeps each customer's transactions together.
ResultSet overviewRows(const ResultSet& hareket)
{
    static const char* const names[] = {"tarih",   "islem_c", "aciklama",  "borc",       "alacak", "smsmik", "urunadi",
                                        "okuladi", "telefon", "kayitalan", "musteri_id", "saat",   "rec_no"};
    QList<ColumnDef> defs;
    QList<int> from;
    for (const char* n : names) {
        const int col = hareket.columnIndex(QString::fromLatin1(n));
        // A column missing from the source is skipped in both lists, which keeps from[i] the
        // source of output column i.
        if (col < 0) continue;
        defs << hareket.column(col);
        from << col;
    }
    ResultSet out(defs);
    for (int row : newestFirst(hareket)) {
        const int to = out.appendRow();
        for (int i = 0; i < from.size(); ++i) copyCell(hareket, row, from[i], out, to, i);
    }
    out.goFirst();
    return out;
}

SmsTotals smsTotals(const ResultSet& rows, int supplier)
{
    SmsTotals t;
    const int id = rows.columnIndex(u"musteri_id");
    const int sms = rows.columnIndex(u"smsmik");
    for (int pos = 0; pos < rows.count(); ++pos) {
        const int row = rows.rowAt(pos);
        const qint64 n = whole(rows, row, sms);
        const qint64 customer = whole(rows, row, id);
        // The supplier is tested first, so its rows count as bought and not as sold. With supplier
        // 7, a row of 1000 for customer 7 and one of 300 for customer 12 give bought 1000 and sold
        // 300; rows with customer 0 count on neither side.
        if (customer == supplier) t.bought += n;
        else if (customer > 0) t.sold += n;
    }
    return t;
}

// Picks the transactions that moved SMS credits and adds the date as a real date column, tarih2,
// which smsDetails filters by. tarih2 comes last, so its index is the source's column count.
ResultSet smsRows(const ResultSet& hareket)
{
    QList<ColumnDef> defs = hareket.columns();
    defs << ColumnDef::date(QStringLiteral("tarih2"));
    ResultSet out(defs);
    const int id = hareket.columnIndex(u"musteri_id");
    const int sms = hareket.columnIndex(u"smsmik");
    const int n = hareket.columnCount();
    for (int row : newestFirst(hareket)) {
        // The test is for zero, so negative quantities stay in and lower the totals.
        if (whole(hareket, row, id) <= 0 || whole(hareket, row, sms) == 0) continue;
        const int to = out.appendRow();
        for (int col = 0; col < n; ++col) copyCell(hareket, row, col, out, to, col);
        // tarih is text. A row whose text cannot be read as a date is kept with a NULL tarih2.
        const QDate d = platform::parseDateText(textAt(hareket, row, u"tarih"));
        if (d.isValid()) out.setValue(to, n, d);
        else out.setNull(to, n);
    }
    out.goFirst();
    return out;
}

// Adds the rows up by period: "ay" by month, "tum" in one line, any other mode by day. The mode is
// also left in g().ak_liste. The supplier's figures go into mik1 and tut1, the other customers'
// into mik2 and tut2, and the third column of each kind is the difference.
ResultSet smsTable(const ResultSet& rows, const QString& mode, int supplier, int excluded)
{
    g().ak_liste = mode;
    ResultSet t({ColumnDef::numeric(QStringLiteral("sira"), 5), ColumnDef::numeric(QStringLiteral("donemn"), 7),
                 ColumnDef::text(QStringLiteral("donemc"), 15), ColumnDef::numeric(QStringLiteral("mik1"), 10),
                 ColumnDef::numeric(QStringLiteral("mik2"), 10), ColumnDef::numeric(QStringLiteral("mik3"), 10),
                 ColumnDef::numeric(QStringLiteral("tut1"), 7), ColumnDef::numeric(QStringLiteral("tut2"), 7),
                 ColumnDef::numeric(QStringLiteral("tut3"), 7), ColumnDef::numeric(QStringLiteral("xgun"), 2),
                 ColumnDef::numeric(QStringLiteral("xay"), 2), ColumnDef::numeric(QStringLiteral("xyil"), 4)});
    struct Period {
        QString text;
        int gun = 0, ay = 0, yil = 0;
        qint64 mik1 = 0, mik2 = 0, tut1 = 0, tut2 = 0;
    };
    // Keyed by period number, so the map hands the periods out in ascending order.
    std::map<qint64, Period> periods;
    const int id = rows.columnIndex(u"musteri_id");
    const int sms = rows.columnIndex(u"smsmik");
    const int borc = rows.columnIndex(u"borc");
    const QDate origin(2020, 1, 1);
    for (int row : newestFirst(rows)) {
        const QDate d = platform::parseDateText(textAt(rows, row, u"tarih"));
        const int y = d.isValid() ? d.year() : 0;
        qint64 number = 0;
        QString text;
        int gun = 0, ay = 0, yil = 0;
        if (y >= 2020) {
            // Days since the origin: 2 February 2020 is 32.
            number = origin.daysTo(d);
            text = platform::dateText(d);
            gun = d.day();
            ay = d.month();
            yil = y;
        }
        if (mode == u"ay") {
            // Year times 100 plus month keeps months in calendar order: March 2024 is 202403. A
            // row without a readable date gets 0, with ay and yil 0, the pair smsDetails uses for
            // it as well.
            number = qint64(y) * 100 + (d.isValid() ? d.month() : 0);
            text = QString::number(y).rightJustified(4, u' ') + QStringLiteral("  ") +
                   QString::number(d.isValid() ? d.month() : 0).rightJustified(2, u' ');
            gun = 0;
        } else if (mode == u"tum") {
            number = 1;
            text = QStringLiteral("Tüm Liste");
            gun = ay = yil = 0;
        }
        // Finds the period or opens it; the label and date parts are taken from the first row that
        // falls into it.
        auto [it, added] = periods.try_emplace(number);
        if (added) {
            it->second.text = text;
            it->second.gun = gun;
            it->second.ay = ay;
            it->second.yil = yil;
        }
        const qint64 customer = whole(rows, row, id);
        if (customer == supplier) {
            it->second.tut1 += whole(rows, row, borc);
            it->second.mik1 += whole(rows, row, sms);
        } else if (customer != excluded) {
            // Rows of the excluded customer are added to neither side, but the period they fall in
            // has been opened by now and appears even if its sums are zero.
            it->second.tut2 += whole(rows, row, borc);
            it->second.mik2 += whole(rows, row, sms);
        }
    }
    int sira = 0;
    auto num = [](qint64 v) { return QVariant::fromValue(Decimal::fromInt(v)); };
    for (const auto& [number, p] : periods) {
        const int r = t.appendRow();
        // The values must stand in the order of the columns declared for t, since the loop below
        // fills them by index. With mik1 1000 and mik2 300, mik3 is 700.
        const QVariant values[] = {num(++sira), num(number), p.text,  num(p.mik1),        num(p.mik2), num(p.mik1 - p.mik2),
                                   num(p.tut1), num(p.tut2), num(p.tut1 - p.tut2), num(p.gun), num(p.ay), num(p.yil)};
        for (int c = 0; c < 12; ++c) t.setValue(r, c, values[c]);
    }
    t.goFirst();
    return t;
}

// The rows behind a line of smsTable, in their existing order. xyil and xay are that line's
// columns and filter in mode "ay"; in other modes every row is copied. The rows must come from
// smsRows, which supplies tarih2.
ResultSet smsDetails(const ResultSet& rows, const QString& mode, int xyil, int xay)
{
    ResultSet out(rows.columns());
    const int d2 = rows.columnIndex(u"tarih2");
    for (int pos = 0; pos < rows.count(); ++pos) {
        const int row = rows.rowAt(pos);
        if (mode == u"ay") {
            const QDate d = rows.isNull(row, d2) ? QDate() : rows.date(row, d2);
            const int y = d.isValid() ? d.year() : 0;
            const int m = d.isValid() ? d.month() : 0;
            // Undated rows have year 0 and month 0 here, so the pair 0 and 0 selects them.
            if (y != xyil || m != xay) continue;
        }
        const int to = out.appendRow();
        for (int col = 0; col < rows.columnCount(); ++col) copyCell(rows, row, col, out, to, col);
    }
    out.goFirst();
    return out;
}

}  // namespace customers
