/*
 * Keeps the income, expense and personnel books: definitions, bookings, totals, reports and
 * instalment plans, all in the table named by sql_gg and told apart by the kind in kes_sil_ad.
 * openSection comes first, because it sets the kinds in the globals and fills the heading cursors
 * that the other functions rely on. The user's choices arrive in the ak_ globals and steer
 * readTransactions and saveInstalments. Writes put their column pairs in G.alanlar, call
 * opf::sql_yaz and take "0" in G.hata as success.
 */
#include "accounting/ledger.h"

#include "accounting/fee_rows.h"
#include "accounting/plan.h"
#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/connection.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <algorithm>

namespace accounting::ledger {

using platform::ColumnDef;

namespace {

// Returns 0 for a missing column, a negative row or a null, so 0 stands for "no key" throughout.
// Fixed personnel entries have negative keys, which makes 0 and below two different cases.
qint64 key(const ResultSet& rs, int row, QStringView column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || row < 0 || rs.isNull(row, c)) return 0;
    return rs.number(row, c).rounded(0).raw() / Decimal::kOne;
}

// An invalid date becomes a null value, so an empty date field is stored as null.
QVariant day(const QDate& d) { return d.isValid() ? QVariant(d.startOfDay()) : QVariant(); }

QString savedBy() { return core::g().mf_adsoy.toString().left(20); }

// Copies by column position, so the target must already have the source's columns in the same
// order; callers run setColumns with those columns first.
void copyRow(const ResultSet& from, int row, ResultSet& to)
{
    const int o = to.appendRow();
    for (int c = 0; c < from.columnCount(); ++c) to.setValue(o, c, from.value(row, c));
}

// A row of the definitions' columns holding a fixed personnel entry.
void appendFixed(ResultSet& to, qint64 recNo, const QString& name, qint64 parent, const QString& parentName, int kind)
{
    const int o = to.appendRow();
    to.setValue(o, to.columnIndex(u"rec_no"), recNo);
    to.setValue(o, to.columnIndex(u"urun"), name);
    // The main heading passes parent 0 and gets no parent columns; a sub heading needs urun2id,
    // since subHeadings selects by it.
    if (parent != 0) {
        to.setValue(o, to.columnIndex(u"urun2id"), parent);
        to.setValue(o, to.columnIndex(u"urun2"), parentName);
    }
    to.setValue(o, to.columnIndex(u"kes_sil_ad"), kind);
}

}  // namespace

QString personnelHeadingName() { return QStringLiteral("PERSONEL GİDERLERİ"); }

// These entries are not rows of the table. Their negative keys set them apart from stored records,
// and negateRow and negateHeading refuse them because they accept only keys above 0.
const QList<QPair<qint64, QString>>& personnelSubHeadings()
{
    static const QList<QPair<qint64, QString>> list{{-1, QStringLiteral("MAAŞ")},
                                                    {-2, QStringLiteral("EKDERS")},
                                                    {-3, QStringLiteral("BİREBİR")},
                                                    {-4, QStringLiteral("KOMİSYON")},
                                                    {-5, QStringLiteral("PRİM")}};
    return list;
}

const QStringList& duties()
{
    static const QStringList d{QStringLiteral("Müdür"),    QStringLiteral("Müdür Yrd"), QStringLiteral("Öğretmen"),
                               QStringLiteral("Sekreter"), QStringLiteral("Memur"),     QStringLiteral("Hizmetli"),
                               QStringLiteral("Güvenlik"), QStringLiteral("Kantin"),    QStringLiteral("Muhasebe"),
                               QStringLiteral("Diğer-1"),  QStringLiteral("Diğer-2"),   QStringLiteral("Diğer-3")};
    return d;
}

// Blanks around the word are ignored but its case counts; an unknown word gives nullopt.
std::optional<Section> section(const QString& ggIslem)
{
    const QString w = ggIslem.trimmed();
    if (w == u"Gider") return Section{w, 1, 11, 8, kCurrentAccount, 13, 1, QStringLiteral("Genel Gider Tanımları")};
    if (w == u"Gelir") return Section{w, 2, 12, 9, kCurrentAccount, 13, 2, QStringLiteral("Diğer Gelir Tanımları")};
    if (w == u"Personel") return Section{w, 6, 16, 10, kStaffCard, 17, 5, QStringLiteral("Personel Gider Tanımları")};
    return std::nullopt;
}

bool readDefinitions(int kind, const QString& cursor)
{
    return opf::sql_oku(QString(), core::g().sql_gg, cursor, QStringLiteral("urun"),
                        {QStringLiteral("kes_sil_ad = :kind"), core::g().ak_kosul_a}, {{QStringLiteral("kind"), kind}}) > 0;
}

namespace {

// Negates the kind of the rows `where` picks; the statement's result decides.
bool negate(platform::Connection& c, const QString& where, const platform::Params& params)
{
    // Rows are kept, not deleted: kind 11 becomes -11, and reads that ask for positive or exact
    // kinds no longer find it. The test for a kind above 0 stops a second call from turning the
    // row back.
    const QString sql = QStringLiteral("UPDATE ") + core::g().sql_gg +
                        QStringLiteral(" SET kes_sil_ad = 0 - kes_sil_ad WHERE kes_sil_ad > 0 AND darum_a = :kurum AND ") + where;
    platform::Params p = params;
    p.append({QStringLiteral("kurum"), core::g().ak_kurum_a});
    return c.exec(sql, p) == 1;
}

}  // namespace

// True only when exactly one row changed, so a key that is unknown, already negated or of another
// institution gives false.
bool negateRow(qint64 recNo)
{
    platform::Connection* c = opf::db();
    if (!c || recNo <= 0) return false;
    if (!negate(*c, QStringLiteral("rec_no = :rec"), {{QStringLiteral("rec"), recNo}})) return false;
    return c->rowsAffected() == 1;
}

// Negates a main heading together with its sub headings in one transaction, so neither is left
// without the other.
bool negateHeading(qint64 recNo, int subKind)
{
    platform::Connection* c = opf::db();
    if (!c || recNo <= 0) return false;
    if (!c->beginTransaction()) return false;
    // The affected count is read right after the heading's statement, before the next one replaces
    // it. The count of sub headings is not checked, because a heading may have none.
    const bool ok = negate(*c, QStringLiteral("rec_no = :rec"), {{QStringLiteral("rec"), recNo}}) && c->rowsAffected() == 1 &&
                    negate(*c, QStringLiteral("kes_sil_ad = :sub AND urun2id = :rec"),
                           {{QStringLiteral("sub"), subKind}, {QStringLiteral("rec"), recNo}});
    // A failed commit goes on to the rollback, the same way as a failed statement.
    if (ok && c->commit()) return true;
    c->rollback();
    return false;
}

namespace {

// The main heading's name a sub heading carries: as the row already holds it when it is that
// name (blanks and all), else the name in force.
QString parentName(const Definition& d)
{
    const QString parent = core::g().a_kessilada.trimmed();
    return !d.urun2.typed() && d.urun2.text().trimmed() == parent ? d.urun2.text() : parent;
}

}  // namespace

// The page kind decides which columns are written; the kind stored in the row comes mostly from
// the globals set by openSection. Name, user and date of saving are written for every kind.
bool saveDefinition(int pageKind, const Definition& d, const QString& mirror)
{
    auto& G = core::g();
    QList<QPair<QString, QVariant>> a{{QStringLiteral("urun"), d.urun.value()}};
    switch (pageKind) {
    case 1: case 2: a.append({QStringLiteral("kes_sil_ad"), G.kessilad_ana.toInt()}); break;
    // Sub headings of expense and income also carry an amount and a date; those of personnel (16)
    // do not.
    case 11: case 12:
        a.append({QStringLiteral("kes_sil_ad"), G.kessilad_alt.toInt()});
        a.append({QStringLiteral("urun2"), parentName(d)});
        a.append({QStringLiteral("urun2id"), G.a_kessilad.toLongLong()});
        a.append({QStringLiteral("toplam"), QVariant::fromValue(kurus(d.toplam))});
        a.append({QStringLiteral("tarih"), day(d.tarih)});
        break;
    case 16:
        a.append({QStringLiteral("kes_sil_ad"), G.kessilad_alt.toInt()});
        a.append({QStringLiteral("urun2"), parentName(d)});
        a.append({QStringLiteral("urun2id"), G.a_kessilad.toLongLong()});
        break;
    case kBank: a.append({QStringLiteral("kes_sil_ad"), kBank}); break;
    case kStaffCard:
    case kCurrentAccount:
        if (pageKind == kCurrentAccount) a.append({QStringLiteral("kes_sil_ad"), kCurrentAccount});
        else a.append({QStringLiteral("kes_sil_ad"), G.kessilad_p.isValid() ? G.kessilad_p.toInt() : kStaffCard});
        a.append({QStringLiteral("urun2"), d.urun2.value()});
        a.append({QStringLiteral("urun3"), d.urun3.value()});
        a.append({QStringLiteral("urun4"), d.urun4.value()});
        a.append({QStringLiteral("urun5"), d.urun5.value()});
        a.append({QStringLiteral("urun6"), d.urun6.value()});
        a.append({QStringLiteral("aciklama"), d.aciklama.value()});
        break;
    // Returns before G.alanlar is replaced, so an unknown page kind writes nothing.
    default: G.hata = QStringLiteral("Eksik veri girişi (101)"); return false;
    }
    a.append({QStringLiteral("kayitalan"), savedBy()});
    a.append({QStringLiteral("kayittar"), platform::dateText(QDate::currentDate())});
    G.alanlar = a;
    opf::sql_yaz(G.sql_gg, mirror, true);
    return G.hata == u"0";
}

bool openSection(const Section& s)
{
    auto& G = core::g();
    G.kessilad_c = kCurrentAccount;
    G.kessilad_b = kBank;
    G.kessilad_p = kStaffCard;
    G.kessilad_ana = s.ana;
    G.kessilad_alt = s.alt;
    G.kessilad_i = s.islem;
    // Choices left from the section opened before are cleared; otherwise their keys would still
    // filter readTransactions.
    for (QVariant* v : {&G.ak_ana, &G.ak_alt, &G.ak_cari, &G.ak_banka}) *v = QString();
    for (QVariant* v : {&G.ak_anano, &G.ak_altno, &G.ak_carino, &G.ak_bankano}) *v = 0;
    const bool ok = opf::sql_oku(QString(), G.sql_gg, QStringLiteral("sill"), QStringLiteral("urun"),
                                 {G.ak_kosul_a, QStringLiteral("kes_sil_ad > 0"), QStringLiteral("kes_sil_ad < :bound")},
                                 {{QStringLiteral("bound"), s.kindBound}}) > 0;
    ResultSet& sill = platform::cursor(QStringLiteral("sill"));
    ResultSet* sets[] = {&platform::cursor(QStringLiteral("cur_ana")), &platform::cursor(QStringLiteral("cur_alt")),
                         &platform::cursor(QStringLiteral("cur_cari")), &platform::cursor(QStringLiteral("cur_banka"))};
    const int kinds[] = {s.ana, s.alt, s.cari, kBank};
    // The four sets take the columns of sill before any row is copied, as copyRow needs.
    for (ResultSet* set : sets) set->setColumns(sill.columns());
    // After a failed read the sets get a minimal column list, so the fixed personnel entries below
    // can still be added and shown.
    if (!ok) {
        G.hata = QStringLiteral("Gider Gelir Dosyası açılamadı -1");
        QList<ColumnDef> cols{ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::text(QStringLiteral("urun"), 50),
                              ColumnDef::text(QStringLiteral("urun2"), 50), ColumnDef::integer(QStringLiteral("urun2id")),
                              ColumnDef::numeric(QStringLiteral("kes_sil_ad"), 3)};
        for (ResultSet* set : sets) set->setColumns(cols);
    }
    for (int pos = 0; ok && pos < sill.count(); ++pos) {
        const int r = sill.rowAt(pos);
        const qint64 kind = key(sill, r, u"kes_sil_ad");
        // A row goes to the set whose kind it has, in the order heading, sub heading, account,
        // bank; a kind that matches none of them is left out.
        for (int i = 0; i < 4; ++i)
            if (kind == kinds[i]) copyRow(sill, r, *sets[i]);
    }
    // Runs even when the read failed, because these headings do not come from the table.
    if (s.personnel()) {
        appendFixed(*sets[0], kPersonnelHeading, personnelHeadingName(), 0, QString(), s.ana);
        for (const auto& [k, name] : personnelSubHeadings())
            appendFixed(*sets[1], k, name, kPersonnelHeading, personnelHeadingName(), s.alt);
    }
    for (ResultSet* set : sets) set->goFirst();
    if (ok) G.hata = QStringLiteral("0");
    return ok;
}

// Picks from cur_alt, so openSection must have filled it. Rows without a parent have key 0 and
// appear only when mainKey is 0.
void subHeadings(qint64 mainKey, ResultSet& out)
{
    const ResultSet& alt = platform::cursor(QStringLiteral("cur_alt"));
    out.setColumns(alt.columns());
    for (int pos = 0; pos < alt.count(); ++pos) {
        const int r = alt.rowAt(pos);
        if (key(alt, r, u"urun2id") == mainKey) copyRow(alt, r, out);
    }
    out.goFirst();
}

// Builds the filter from the choices in the globals; a choice of 0 adds no condition. The result
// replaces cur_islem.
bool readTransactions()
{
    auto& G = core::g();
    QStringList cond{QStringLiteral("kes_sil_ad = :islem"), G.ak_kosul_c};
    platform::Params p{{QStringLiteral("islem"), G.kessilad_i.toInt()}};
    const qint64 ana = G.ak_anano.toLongLong(), alt = G.ak_altno.toLongLong(), cari = G.ak_carino.toLongLong();
    // Compared with 0 and not tested for above 0, because the fixed personnel headings have
    // negative keys. A sub heading counts only together with a main heading.
    if (ana != 0) {
        cond << QStringLiteral("urunid = :ana");
        p.append({QStringLiteral("ana"), ana});
        if (alt != 0) {
            cond << QStringLiteral("urun2id = :alt");
            p.append({QStringLiteral("alt"), alt});
        }
    }
    // Accounts are stored records with positive keys, so 0 and below mean no account chosen.
    if (cari > 0) {
        cond << QStringLiteral("urun3id = :cari");
        p.append({QStringLiteral("cari"), cari});
    }
    return opf::sql_oku(QString(), G.sql_gg, QStringLiteral("cur_islem"), QString(), cond, p) > 0;
}

// Adds up the rows that are not removed; nulls are passed over, and a missing column leaves its
// total at 0.
Totals totals(const ResultSet& rows)
{
    Totals t;
    const int a = rows.columnIndex(u"toplam"), b = rows.columnIndex(u"odenen");
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.isRemoved(r)) continue;
        if (a >= 0 && !rows.isNull(r, a)) t.toplam += rows.number(r, a);
        if (b >= 0 && !rows.isNull(r, b)) t.odenen += rows.number(r, b);
    }
    return t;
}

// The order matters: reportRows takes a 1-based position in this list.
const QList<SortChoice>& sortChoices()
{
    static const QList<SortChoice> c{
        {QStringLiteral("İşlem Tarihi sıralı"), QStringLiteral("tarih"), QStringLiteral("İşlem Tarihi")},
        {QStringLiteral("Ana başlık sıralı"), QStringLiteral("urun"), QStringLiteral("Ana Başlık")},
        {QStringLiteral("Alt tür sıralı"), QStringLiteral("urun2"), QStringLiteral("Alt Birim")},
        {QStringLiteral("Cari Adı sıralı"), QStringLiteral("urun3"), QStringLiteral("Cari Adı")},
        {QStringLiteral("Toplam Miktar sıralı"), QStringLiteral("toplam"), QStringLiteral("Toplam Miktar")},
        {QStringLiteral("Vade Tarihi sıralı"), QStringLiteral("vadetar"), QStringLiteral("Vade Tarihi")},
        {QStringLiteral("Banka Adı Sıralı"), QStringLiteral("urun4"), QStringLiteral("Banka Adı")}};
    return c;
}

void reportRows(const ResultSet& cur, int position, const QDate& ilktar, const QDate& sontar, ResultSet& giderler)
{
    // A position out of range is moved to the nearest end, so 0 gives the first choice and 9 the
    // seventh. Position 3 sorts by urun2 and titles the report "Alt Birim Sıralı".
    const SortChoice& s = sortChoices()[std::clamp(position, 1, int(sortChoices().size())) - 1];
    core::g().siralama = s.title + QStringLiteral(" Sıralı");
    const int t = cur.columnIndex(u"tarih");
    std::vector<int> rows;
    for (int r = 0; r < cur.rowCount(); ++r) {
        if (cur.isRemoved(r)) continue;
        const QDate d = t >= 0 ? cur.dateTime(r, t).date() : QDate();
        // Both limits are inclusive and an invalid one is open. A row without a date is kept only
        // when neither limit is set.
        if (ilktar.isValid() && (!d.isValid() || d < ilktar)) continue;
        if (sontar.isValid() && (!d.isValid() || d > sontar)) continue;
        rows.push_back(r);
    }
    giderler.setColumns(cur.columns());
    for (int r : rows) copyRow(cur, r, giderler);
    // The rows were copied in the order of the source; this index does the sorting.
    giderler.defineOrder(QStringLiteral("rapor"), {s.column});
    giderler.setOrder(QStringLiteral("rapor"));
    giderler.goFirst();
}

// A row number out of range gives a set with the right columns and no row.
void receiptRow(const ResultSet& cur, int row, ResultSet& sil88)
{
    sil88.setColumns(cur.columns());
    if (row >= 0 && row < cur.rowCount()) copyRow(cur, row, sil88);
    sil88.goFirst();
}

namespace {

// The kind comes from kessilad_i, so the booking lands in the section opened last. Amounts are
// rounded to kuruş here, whatever the caller passes.
QList<QPair<QString, QVariant>> bookingPairs(const Booking& b)
{
    auto& G = core::g();
    return {{QStringLiteral("kayitalan"), savedBy()},
            {QStringLiteral("kes_sil_ad"), G.kessilad_i.toInt()},
            {QStringLiteral("urun"), b.ana},
            {QStringLiteral("urunid"), b.anaKey},
            {QStringLiteral("urun2"), b.alt},
            {QStringLiteral("urun2id"), b.altKey},
            {QStringLiteral("urun3"), b.cari},
            {QStringLiteral("urun3id"), b.cariKey},
            {QStringLiteral("urun4"), b.banka},
            {QStringLiteral("urun4id"), b.bankaKey},
            {QStringLiteral("kayittar"), platform::dateText(QDate::currentDate())},
            {QStringLiteral("toplam"), QVariant::fromValue(kurus(b.toplam))},
            {QStringLiteral("odenen"), QVariant::fromValue(kurus(b.odenen))},
            {QStringLiteral("odemetur"), b.odemetur},
            {QStringLiteral("vadetar"), day(b.vade)},
            {QStringLiteral("tarih"), day(b.tarih)},
            {QStringLiteral("aciklama"), b.aciklama},
            {QStringLiteral("belgeno"), b.belgeno}};
}

}  // namespace

bool saveBooking(const Booking& b)
{
    auto& G = core::g();
    G.alanlar = bookingPairs(b);
    opf::sql_yaz(G.sql_gg, QStringLiteral("cur_islem"));
    if (G.hata != u"0") return false;
    // Set only after a successful write, so a failed booking does not raise the flag.
    G.hesapla = true;
    return true;
}

// Starts a plan with a single instalment of amount 0; its date and bank stay empty until
// dateInstalments fills them.
void makeInstalments(ResultSet& t)
{
    t.setColumns({ColumnDef::numeric(QStringLiteral("taksitno"), 2), ColumnDef::date(QStringLiteral("vadetar")),
                  ColumnDef::numeric(QStringLiteral("miktar"), 8, 2), ColumnDef::text(QStringLiteral("banka"), 25)});
    t.appendRow();
    t.setField(u"taksitno", 1);
    t.setField(u"miktar", QVariant::fromValue(Decimal()));
    t.goFirst();
}

// Returns the count really used, held to 1..24. The amount goes only into newly appended rows;
// existing ones keep theirs.
int setInstalmentCount(ResultSet& t, int count, Decimal amount)
{
    count = std::clamp(count, 1, 24);
    const int m = t.columnIndex(u"miktar");
    while (t.rowCount() < count) {
        const int r = t.appendRow();
        // Row indexes start at 0 and instalment numbers at 1; rows are only marked as removed
        // here, so the two stay in step.
        t.setValue(r, t.columnIndex(u"taksitno"), r + 1);
        t.setValue(r, m, QVariant::fromValue(kurus(amount)));
    }
    for (int r = 0; r < t.rowCount(); ++r) {
        // Shrinking from 5 to 3 removes the last two rows, and going back to 5 recalls them with
        // their earlier contents instead of making new ones.
        if (r < count && t.isRemoved(r)) t.recallRow(r);
        else if (r >= count && !t.isRemoved(r)) t.removeRow(r);
    }
    t.goFirst();
    return count;
}

// Gives the first date to the first row in use and moves on by a month for each further one.
// Removed rows are skipped before the step, so they use up no month.
void dateInstalments(ResultSet& t, const QDate& first, const QString& bank)
{
    QDate d = first;
    const int v = t.columnIndex(u"vadetar"), b = t.columnIndex(u"banka");
    for (int r = 0; r < t.rowCount(); ++r) {
        if (t.isRemoved(r)) continue;
        if (d.isValid()) t.setValue(r, v, d);
        else t.setNull(r, v);
        // Cut to the 25 characters that the column banka holds.
        t.setValue(r, b, bank.left(25));
        d = oneMonthAfter(d);
    }
}

// Books each instalment in use as a separate transaction, all in one batch. Headings, account,
// bank and payment type are the same for all; date, amount and description differ.
bool saveInstalments(const ResultSet& t, const QString& bank, qint64 bankKey)
{
    auto& G = core::g();
    Booking head;
    head.ana = G.ak_ana.toString();
    head.anaKey = G.ak_anano.toLongLong();
    head.alt = G.ak_alt.toString();
    head.altKey = G.ak_altno.toLongLong();
    // The account's name and key are taken together or not at all, so a name without a key is not
    // booked.
    if (G.ak_carino.toLongLong() > 0) {
        head.cari = G.ak_cari.toString();
        head.cariKey = G.ak_carino.toLongLong();
    }
    head.banka = bank;
    head.bankaKey = bankKey;
    head.odemetur = G.odeme.value(0);
    const int v = t.columnIndex(u"vadetar"), m = t.columnIndex(u"miktar");
    {
        opf::WriteBatch batch;
        for (int r = 0; r < t.rowCount(); ++r) {
            if (t.isRemoved(r)) continue;
            Booking b = head;
            // The instalment's date serves as both booking date and due date.
            b.tarih = b.vade = t.date(r, v);
            b.toplam = t.isNull(r, m) ? Decimal() : t.number(r, m);
            // The description uses the stored number, or the row's position when that is missing:
            // the third row gives "3.Taksit" either way.
            b.aciklama = QString::number(key(t, r, u"taksitno") > 0 ? key(t, r, u"taksitno") : qint64(r + 1)) +
                         QStringLiteral(".Taksit");
            G.alanlar = bookingPairs(b);
            // Put back to 0 before each write, so a value left by the previous one does not carry
            // over to the next instalment.
            G.sql_yer = 0;
            opf::sql_yaz(G.sql_gg);
            if (G.hata != u"0") return false;  // the batch undoes the rows written
        }
        // Only the commit makes the rows final; until then leaving the block undoes them.
        if (!batch.commit()) {
            G.hata = QStringLiteral("SQL bağlantı hatası (102)");
            return false;
        }
    }
    G.sql_yer = 0;
    G.hesapla = true;
    // The bookings are stored: a list that cannot be read again now does not make the save a
    // failure (the screen would stay open and a second press would book them twice).
    readTransactions();
    return true;
}

}  // namespace accounting::ledger
