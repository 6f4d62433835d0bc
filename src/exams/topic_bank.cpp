/*
 * Keeps the topic table on the server and its in-memory copy cur_konu in step, so that topics can
 * be listed, searched, edited and assigned to questions. konuListesiYap fills cur_konu and has to
 * run before the functions that filter, search or edit it. Single-row writes go through
 * opf::sql_yaz, which works from the globals alanlar (fields) and sql_yer (target row, 0 for a new
 * one) and reports in hata, so these are set just before each call. Deleting a topic gives it
 * ders_kod -9, which the list query leaves out.
 */
#include "exams/topic_bank.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/sheet/excel_reader.h"
#include "platform/table/resultset.h"
#include "platform/table/table_file.h"
#include "platform/text/formats.h"

#include <QFileInfo>
#include <set>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sinav {

namespace {

const QString kKonu = QStringLiteral("cur_konu");
const QString kOrder = QStringLiteral("cur_konux1");
// The width of konu_ad: what a name may hold however it came (typing is limited to less).
constexpr int kKonuAdWidth = 150;

// Gives an empty text for a null cell, a row out of range or a column the result set lacks, so
// callers need no checks of their own.
QString cell(const ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c) ? QString() : rs.text(row, c);
}

// The same guards as cell, with 0 for a missing value; a fraction is rounded to the nearest whole
// number, not cut off.
qint64 whole(const ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c) ? 0 : rs.number(row, c).rounded(0).wholePart();
}

// The first five columns stand in the order of the SELECT in konuListesiYap, which copies them by
// position. konu_sayi exists only in memory: it holds the number computed from konu_kod, on which
// the code order sorts.
QList<ColumnDef> konuColumns()
{
    return {ColumnDef::integer(QStringLiteral("rec_no")), ColumnDef::numeric(QStringLiteral("ders_kod"), 3),
            ColumnDef::text(QStringLiteral("konu_ad"), kKonuAdWidth), ColumnDef::text(QStringLiteral("konu_kod"), 8),
            ColumnDef::text(QStringLiteral("id16"), 16), ColumnDef::numeric(QStringLiteral("konu_sayi"), 14, 4)};
}

}  // namespace

// Reads an optional sign, ASCII digits and at most one decimal point with digits, and ignores the
// rest: "12.5b" gives 12.5, "-3" gives -3. Sorting by this number puts "9" before "10", which a
// text order would not.
double konuSayi(const QString& code)
{
    const QString s = code.trimmed();
    int i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    const int start = i;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) ++i;
    }
    // Nothing was read after the sign, as with "x", "+" or an empty code. A lone "." gets past
    // this test but fails the conversion below, and so also gives 0.
    if (i == start) return 0;
    bool ok = false;
    const double v = s.left(i).toDouble(&ok);
    return ok ? v : 0;
}

void dersListesiYap()
{
    ResultSet& d = platform::cursor(QStringLiteral("cur_ders"));
    d.setColumns({ColumnDef::numeric(QStringLiteral("ders_kod"), 2), ColumnDef::text(QStringLiteral("ders_ad"), 20),
                  ColumnDef::text(QStringLiteral("ders_kisa"), 20)});
    const QStringList& names = g().adersler;
    // There are 40 rows whatever the length of adersler: value() gives an empty name past its end.
    // Row k-1 carries ders_kod k.
    for (int k = 1; k <= 40; ++k) {
        const int r = d.appendRow();
        d.setValue(r, 0, k);
        d.setValue(r, 1, names.value(k - 1).left(20));
        d.setValue(r, 2, QString());
    }
    d.goFirst();
}

// konu_sayi does not follow konu_kod by itself. Without this call after a write, a topic changed
// from "5" to "12" would keep its old place in the code order. A row of -1 is ignored.
void konuSayiYenile(int row)
{
    ResultSet& k = platform::cursor(kKonu);
    const int c = k.columnIndex(u"konu_sayi");
    if (c >= 0 && row >= 0 && row < k.rowCount()) k.setValue(row, c, konuSayi(cell(k, row, u"konu_kod")));
}

bool konuListesiYap()
{
    ResultSet& k = platform::cursor(kKonu);
    // The columns and the order are set up before the query, so that after a failed read cur_konu
    // is still a valid, empty list and not the previous one.
    k.setColumns(konuColumns());
    k.defineOrder(kOrder, {QStringLiteral("konu_sayi")});
    platform::Connection* c = opf::db();
    ResultSet read;
    // A missing connection is treated like a failed query: both leave rc below 1.
    const int rc = c ? c->query(QStringLiteral("SELECT rec_no, ders_kod, konu_ad, konu_kod, id16 FROM %1 WHERE ders_kod > 0")
                                    .arg(c->dialect().quote(g().sql_konu)),
                                {}, read)
                     : -1;
    bool ok = rc >= 1;
    if (ok) {
        // By name under the Turkish collation: the physical order is the "AD" order.
        read.defineOrder(QStringLiteral("ad"), {QStringLiteral("konu_ad")});
        read.setOrder(QStringLiteral("ad"));
        k.reserve(read.count());
        // rowAt turns the position in the name order into the row it stands for. Appending in that
        // sequence is what makes the rows of cur_konu lie by name.
        for (int p = 0; p < read.count(); ++p) {
            const int from = read.rowAt(p);
            const int r = k.appendRow();
            for (int col = 0; col < 5; ++col) k.setValue(r, col, read.value(from, col));
            k.setValue(r, 5, konuSayi(read.isNull(from, 3) ? QString() : read.text(from, 3)));
        }
    }
    k.setOrder(kOrder);
    k.goFirst();
    return ok;
}

// Compares numbers, not texts, so "007" is found when 7 is sought. Both sides come from konuSayi,
// which makes the exact comparison of doubles dependable here.
int konuBul(int lesson, double value)
{
    // The first in code order: rows of equal value keep their physical order there.
    const ResultSet& k = platform::cursor(kKonu);
    for (int r = 0; r < k.rowCount(); ++r)
        if (!k.isRemoved(r) && whole(k, r, u"ders_kod") == lesson && konuSayi(cell(k, r, u"konu_kod")) == value) return r;
    return -1;
}

void konuSuz(int lesson, bool byCode, const QString& startCode)
{
    ResultSet& k = platform::cursor(kKonu);
    const int dc = k.columnIndex(u"ders_kod");
    // The column index is captured once, so the filter fits only the present column layout. Rows
    // without a lesson number are hidden.
    k.setFilter([dc, lesson](const ResultSet& rs, int row) {
        return dc >= 0 && !rs.isNull(row, dc) && rs.number(row, dc).rounded(0).wholePart() == lesson;
    });
    // An empty order name falls back to the physical order, which is by name since konuListesiYap
    // appended the rows that way.
    k.setOrder(byCode ? kOrder : QString());
    k.goFirst();
    if (!startCode.trimmed().isEmpty()) {
        const int r = konuBul(lesson, konuSayi(startCode));
        if (r >= 0) k.setCurrent(r);
    }
}

// Checks both texts, then saves through the globals. The name is tested last, so its message
// replaces that of the code when both are wrong. On a refusal nothing is written and alanlar keeps
// its former content.
void konuKaydet(const platform::Entered& code, const platform::Entered& name)
{
    auto& G = g();
    G.hata = QStringLiteral("0");
    // The form limits typing; a longer stored code or name (an import's) is kept to its column.
    const QString kod = code.value().left(8), ad = name.value().left(kKonuAdWidth);
    // Codes with a value below 1 are refused, which covers empty ones and those that begin with a
    // letter.
    if (konuSayi(kod) < 1) G.hata = QStringLiteral("Konu Kodu hatalı !");
    if (ad.trimmed().size() < 2) G.hata = QStringLiteral("Konu Adı girilmedi !");
    if (G.hata != u"0") return;
    G.alanlar = {{QStringLiteral("konu_kod"), kod}, {QStringLiteral("konu_ad"), ad},
                 {QStringLiteral("ders_kod"), G.ak_ders_kod.toInt()}};
    opf::sql_yaz(G.sql_konu, kKonu);
    // Relies on sql_yaz leaving the row it wrote as the current row of cur_konu; only then is the
    // right konu_sayi renewed.
    if (G.hata == u"0") konuSayiYenile(platform::cursor(kKonu).current());
}

// Marks the topic on the server first and removes it from cur_konu only when that write succeeded,
// so a failure leaves it in the list.
bool konuSil(int row)
{
    auto& G = g();
    ResultSet& k = platform::cursor(kKonu);
    if (row < 0 || row >= k.rowCount()) return false;
    k.setCurrent(row);
    G.alanlar = {{QStringLiteral("ders_kod"), -9}};
    G.sql_yer = whole(k, row, u"rec_no");
    opf::sql_yaz(G.sql_konu, kKonu);
    // Cleared even on failure, since a key left here would make the next save overwrite this topic
    // instead of adding a new one.
    G.sql_yer = 0;
    if (G.hata != u"0") return false;
    k.removeRow(row);
    return true;
}

void konuSec(int row)
{
    auto& G = g();
    const ResultSet& k = platform::cursor(kKonu);
    if (row < 0 || row >= k.rowCount()) return;
    G.ak_konu_kod = cell(k, row, u"konu_kod").trimmed();
    G.ak_konu_ad = cell(k, row, u"konu_ad").trimmed();
    // Without an exam date no exam is being worked on: the choice stays in the two globals and
    // sorsay is not touched.
    if (G.ak_sinav_tar.toString().trimmed().isEmpty()) return;
    ResultSet& s = platform::cursor(QStringLiteral("sorsay"));
    if (!s.hasCurrent()) return;
    // The question-topic columns hold 6 and 120 characters.
    s.setField(u"kaydet", 1);
    s.setField(u"konu_kod", G.ak_konu_kod.toString().left(6));
    s.setField(u"konu_ana", G.ak_konu_ad.toString().left(120));
}

ImportCount konuAktar(const platform::sheet::Sheet& sheet, int lesson, const std::function<void(int)>& progress)
{
    auto& G = g();
    ImportCount n;
    ResultSet& k = platform::cursor(kKonu);
    // Has to be created before the first write, as it gathers the row writes that follow until
    // commit.
    opf::WriteBatch batch;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        if (progress) progress(r + 1);
        const QString kod = sheet.text(r, 0).left(6).trimmed(), ad = sheet.text(r, 1).left(kKonuAdWidth).trimmed();
        // A heading row such as "Kod" has the value 0 and is refused here, so it adds one to
        // failed. Names need three characters here, while the editor accepts two.
        if (konuSayi(kod) < 1 || ad.size() < 3) {
            ++n.failed;
            continue;
        }
        G.alanlar = {{QStringLiteral("konu_kod"), kod}, {QStringLiteral("konu_ad"), ad}, {QStringLiteral("ders_kod"), lesson}};
        // Set anew for each row so that every accepted row is inserted as a new topic, never
        // written over an existing one.
        G.sql_yer = 0;
        opf::sql_yaz(G.sql_konu, kKonu);
        if (G.hata == u"0") {
            ++n.ok;
            konuSayiYenile(k.current());
        } else {
            ++n.failed;
        }
    }
    if (!batch.commit()) {
        // The rows counted as saved were not kept after all, so they move from ok to failed.
        // cur_konu already shows them and is therefore read again from the server.
        n.failed += batch.rows();
        n.ok -= batch.rows();
        konuListesiYap();
    }
    // Failures of single rows are told by the counts; the message of the last one must not remain
    // as the outcome of the whole import.
    G.hata = QStringLiteral("0");
    return n;
}

QString konuDosyaAdi() { return QStringLiteral("KONULAR"); }

// Makes the table follow the file by position: the i-th live row of the file becomes the topic
// with rec_no i, updated if that key exists and inserted if not. Keys past the last one get
// ders_kod -9. With three live file rows and keys 1, 2 and 5 in the table, 1 and 2 are updated, 3
// is inserted and 5 is retired. cur_konu is not refilled here.
QString konuYukle(const std::function<void(int)>& progress)
{
    auto& G = g();
    const QString path = platform::resolveTablePath(core::workdir(), konuDosyaAdi());
    if (!QFileInfo::exists(path)) return konuDosyaAdi() + QStringLiteral(" Konu dosyası bulunamadı !");
    QString error;
    std::optional<ResultSet> file = platform::loadTableFile(path, &error);
    if (!file) return error.isEmpty() ? konuDosyaAdi() + QStringLiteral(" Konu dosyası bulunamadı !") : error;
    platform::Connection* c = opf::db();
    ResultSet keys;
    if (!c || c->query(QStringLiteral("SELECT rec_no FROM %1").arg(c->dialect().quote(G.sql_konu)), {}, keys) < 1)
        return QStringLiteral("Konu sql hata !");
    std::set<qint64> present;
    for (int r = 0; r < keys.rowCount(); ++r) present.insert(whole(keys, r, u"rec_no"));

    const int n = file->rowCount();
    opf::WriteBatch batch;
    QString outcome = QStringLiteral("0");
    int i = 0;
    for (int r = 0; r < n; ++r) {
        if (file->isRemoved(r)) continue;
        // Counts live rows only, so removed rows of the file leave no gap in the keys; r and i
        // drift apart after the first removed one.
        ++i;
        if (progress) progress(i);
        const QString kod = platform::rtrim(cell(*file, r, u"konu_kod"));
        // A reload is no typing: the name is kept whole as far as its column holds it.
        const QString ad = platform::rtrim(cell(*file, r, u"konu_ad")).left(kKonuAdWidth);
        const qint64 ders = whole(*file, r, u"ders_kod");
        if (present.count(i)) {
            G.alanlar = {{QStringLiteral("konu_kod"), kod}, {QStringLiteral("konu_ad"), ad}, {QStringLiteral("ders_kod"), ders}};
            G.sql_yer = i;
            opf::sql_yaz(G.sql_konu);
            G.sql_yer = 0;
            if (G.hata != u"0") {
                outcome = G.hata;
                break;
            }
            continue;
        }
        // The key has no row (the server's numbering skips numbers): the row is made under it.
        const platform::Params values{{QStringLiteral("rec_no"), i},
                                      {QStringLiteral("konu_kod"), kod},
                                      {QStringLiteral("konu_ad"), ad},
                                      {QStringLiteral("ders_kod"), ders},
                                      {QStringLiteral("id16"), opf::id16()},
                                      {QStringLiteral("darum_a"), G.ak_kurum_a},
                                      {QStringLiteral("sezon"), G.ak_sezon}};
        QStringList cols, marks;
        platform::Params bound;
        for (int v = 0; v < values.size(); ++v) {
            cols << values[v].first;
            marks << QStringLiteral(":v%1").arg(v);
            bound.append({QStringLiteral("v%1").arg(v), values[v].second});
        }
        bool ok = true;
        // The dialect may need more than one statement to insert under a given key. Only the
        // INSERT itself has the :v markers, so the others run without parameters, and after a
        // failure the rest are skipped.
        for (const QString& sql : c->dialect().insertWithKey(G.sql_konu, cols, marks))
            if (ok && c->exec(sql, sql.startsWith(QStringLiteral("INSERT")) ? bound : platform::Params{}) < 1) ok = false;
        if (!ok) {
            outcome = QStringLiteral("SQL bağlantı hatası (102)");
            break;
        }
    }
    // Runs only after a complete pass. After an early stop i would be too low, and topics the file
    // still holds would be retired.
    if (outcome == u"0" &&
        c->exec(QStringLiteral("UPDATE %1 SET ders_kod = -9 WHERE rec_no > :n").arg(c->dialect().quote(G.sql_konu)),
                {{QStringLiteral("n"), i}}) < 1)
        outcome = QStringLiteral("SQL bağlantı hatası (103)");
    // What was written before a failure stays written.
    if (!batch.commit() && outcome == u"0") outcome = QStringLiteral("SQL bağlantı hatası (103)");
    G.hata = outcome;
    return outcome;
}

}  // namespace sinav
