/*
 * Edits the question rows of an exam in the shared cursor sorsay, where each row carries a test, a
 * sub-lesson, its number in booklets A and B, an answer and a topic. Edits and spreadsheet imports
 * change only the cursor and set kaydet to 1; zuvKonuKaydet stores those rows and resets the mark.
 * anahtarYap then joins the answers into one key text per test and booklet, saves them to the exam
 * and rebuilds the question index. It refuses to run while a row is still marked, so saving comes
 * first.
 */
#include "exams/question_topics.h"

#include "core/globals.h"
#include "core/opf.h"
#include "exams/question_index.h"
#include "exams/topic_bank.h"
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/resultset.h"

#include <algorithm>
#include <set>
#include <vector>

using core::g;
using platform::ResultSet;

namespace sinav {

namespace {

ResultSet& sorsay() { return platform::cursor(QStringLiteral("sorsay")); }

QString cell(const ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c) ? QString() : rs.text(row, c);
}

// Rounds to the nearest whole number; a missing column, a null or a row out of range reads as 0,
// the value that stands for "no sub-lesson", "no B number" and "not stored yet" in this code.
qint64 whole(const ResultSet& rs, int row, QStringView col)
{
    const int c = rs.columnIndex(col);
    return c < 0 || row < 0 || row >= rs.rowCount() || rs.isNull(row, c) ? 0 : rs.number(row, c).rounded(0).wholePart();
}

// A missing column or a row out of range is ignored silently, so callers get no sign that nothing
// was written.
void put(ResultSet& rs, int row, QStringView col, const QVariant& v)
{
    const int c = rs.columnIndex(col);
    if (c >= 0 && row >= 0 && row < rs.rowCount()) rs.setValue(row, c, v);
}

int slotsOf(int t) { return t >= 1 && t <= 12 ? std::max(0, g().r_ssdbf[size_t(t)][6]) : 0; }

}  // namespace

// A sub-lesson from 1 to 4 has its own topic lesson, and anything else falls back to column 6, the
// test's. In exam type 2, test 4 with dersno 2 gives 12, and test 1 with dersno 0 gives 7.
int soruDersi(int row)
{
    const ResultSet& s = sorsay();
    const qint64 t = whole(s, row, u"testno"), d = whole(s, row, u"dersno");
    if (t < 1 || t > 12) return 0;
    return g().r_konuno[size_t(t)][d >= 1 && d <= 4 ? size_t(d) : 6];
}

QString soruDersAdi(int row)
{
    const ResultSet& s = sorsay();
    const qint64 t = whole(s, row, u"testno"), d = whole(s, row, u"dersno");
    if (t < 1 || t > 12) return {};
    // Trimming turns the single blank of an unnamed cell into an empty text.
    return g().r_dersler[size_t(t)][d >= 1 && d <= 4 ? size_t(d) : 6].trimmed();
}

// Offers the A numbers of the row's own test and sub-lesson that no row there uses as a B number
// yet. With A numbers 1 to 4 and B number 2 taken, the result is 1, 3, 4. The row's own B number
// counts as taken, and the sets keep the result ascending and free of duplicates.
QList<int> bSecenekleri(int row)
{
    const ResultSet& s = sorsay();
    const qint64 t = whole(s, row, u"testno"), d = whole(s, row, u"dersno");
    std::set<qint64> offered, taken;
    for (int r = 0; r < s.rowCount(); ++r) {
        if (s.isRemoved(r) || whole(s, r, u"testno") != t || whole(s, r, u"dersno") != d) continue;
        offered.insert(whole(s, r, u"a_kit"));
        if (const qint64 b = whole(s, r, u"b_kit"); b > 0) taken.insert(b);
    }
    QList<int> out;
    // The limit of 100 matches the key length that anahtarB can fill.
    for (qint64 a : offered)
        if (a >= 1 && a <= 100 && !taken.count(a)) out << int(a);
    return out;
}

// A negative number is stored as 0, which releases the B number. Uniqueness is not checked here,
// so b should come from bSecenekleri.
void bAta(int row, int b)
{
    ResultSet& s = sorsay();
    put(s, row, u"b_kit", std::max(0, b));
    put(s, row, u"kaydet", 1);
}

void konuKoduYaz(int row, const QString& typed)
{
    ResultSet& s = sorsay();
    const double v = konuSayi(typed);
    QString code, name;
    // The code is searched within the topic lesson of this question. An entry that is not a
    // positive number or is not found there leaves code and name empty, which clears an earlier
    // topic, and the row is marked changed either way.
    if (v > 0) {
        const int k = konuBul(soruDersi(row), v);
        if (k >= 0) {
            const ResultSet& konu = platform::cursor(QStringLiteral("cur_konu"));
            code = QString::number(qint64(v)).left(6);
            name = cell(konu, k, u"konu_ad").trimmed().left(120);
        }
    }
    put(s, row, u"konu_kod", code);
    put(s, row, u"konu_ana", name);
    put(s, row, u"kaydet", 1);
}

// Returns how many changed rows could not be stored. A row that fails keeps its mark and the loop
// goes on, so a later call tries it again. Progress counts all rows, unchanged ones included.
int zuvKonuKaydet(const std::function<void(int)>& progress)
{
    auto& G = g();
    ResultSet& s = sorsay();
    struct Written {
        int row;
        qint64 key;  // rec_no before the save
    };
    std::vector<Written> written;
    int failed = 0;
    opf::WriteBatch batch;
    for (int p = 0; p < s.count(); ++p) {
        const int r = s.rowAt(p);
        if (progress) progress(p + 1);
        if (whole(s, r, u"kaydet") != 1) continue;
        G.alanlar = {{QStringLiteral("sinav_id"), G.ak_sinav_id},
                     {QStringLiteral("a_kit"), whole(s, r, u"a_kit")},
                     {QStringLiteral("b_kit"), whole(s, r, u"b_kit")},
                     {QStringLiteral("konu_kod"), cell(s, r, u"konu_kod").trimmed()},
                     {QStringLiteral("konu_ana"), cell(s, r, u"konu_ana").trimmed()},
                     {QStringLiteral("testno"), whole(s, r, u"testno")},
                     {QStringLiteral("dersno"), whole(s, r, u"dersno")},
                     {QStringLiteral("ak_sinif_"), G.ak_sinif.toInt()},
                     {QStringLiteral("ak_sinav_"), G.ak_sinav.toInt()},
                     {QStringLiteral("test_ad"), cell(s, r, u"test_ad").trimmed()},
                     {QStringLiteral("ders_ad"), cell(s, r, u"ders_ad").trimmed()},
                     {QStringLiteral("a_cev"), cell(s, r, u"a_cev").trimmed()}};
        // The key is kept from before the write because rec_no may be replaced below, and a failed
        // commit needs the old value back.
        const qint64 key = whole(s, r, u"rec_no");
        G.sql_yer = key;
        opf::sql_yaz(G.sql_sele2.toString());
        G.sql_yer = 0;
        if (G.hata != u"0") {
            ++failed;
            continue;
        }
        // A key of 0 means a new row. Its key must be fetched before the next insert replaces it;
        // without it, the next save would insert the row a second time.
        if (key == 0) put(s, r, u"rec_no", opf::lastInsertKey());
        put(s, r, u"kaydet", 0);
        written.push_back({r, key});
    }
    if (!batch.commit()) {
        // Nothing of the batch is stored: every row it took is changed again, under its old key.
        for (const Written& w : written) {
            put(s, w.row, u"kaydet", 1);
            put(s, w.row, u"rec_no", w.key);
        }
        failed += int(written.size());
    }
    // Each write sets hata anew, so after the loop it reflects only the last one; this replaces it
    // with the outcome for the whole run.
    G.hata = failed ? QStringLiteral("Kaydetme hatası") : QStringLiteral("0");
    return failed;
}

// Characters follow the cursor order, not a_kit, so the rows of a test must stand in A order. An
// empty answer adds a blank to hold its place: "C", empty and "A" give "C A".
QString anahtarA(int t)
{
    const ResultSet& s = sorsay();
    QString key;
    for (int p = 0; p < s.count(); ++p) {
        const int r = s.rowAt(p);
        if (whole(s, r, u"testno") != t) continue;
        const QString c = cell(s, r, u"a_cev");
        key += c.isEmpty() ? QStringLiteral(" ") : c.left(1);
    }
    return key;
}

// Each answer goes to the position of its B number, so cursor order does not matter unless two
// rows share a number, when the later one wins. "C" at 3 and "A" at 1 give "A C"; the gap stays
// blank and only trailing blanks are cut.
QString anahtarB(int t)
{
    const ResultSet& s = sorsay();
    QString key(100, u' ');
    for (int p = 0; p < s.count(); ++p) {
        const int r = s.rowAt(p);
        if (whole(s, r, u"testno") != t) continue;
        const qint64 b = whole(s, r, u"b_kit");
        if (b < 1 || b > 100) continue;
        const QString c = cell(s, r, u"a_cev");
        key[int(b) - 1] = c.isEmpty() ? u' ' : c[0];
    }
    int n = int(key.size());
    while (n > 0 && key[n - 1] == u' ') --n;
    return key.left(n);
}

KeyBuild anahtarYap()
{
    auto& G = g();
    const ResultSet& s = sorsay();
    // A key built from unsaved edits would disagree with the stored question rows.
    for (int p = 0; p < s.count(); ++p)
        if (whole(s, s.rowAt(p), u"kaydet") == 1) return KeyBuild::Unsaved;
    const int tests = std::clamp(G.maxtest.toInt(), 0, 12);
    G.alanlar.clear();
    for (int t = 1; t <= tests; ++t) {
        G.alanlar.append({QStringLiteral("test%1a").arg(t), anahtarA(t)});
        G.alanlar.append({QStringLiteral("test%1b").arg(t), anahtarB(t)});
    }
    // sql_yer is shared by all writes and zuvKonuKaydet leaves it at 0, so the exam's own key has
    // to be set right before this one and is reset afterwards.
    G.sql_yer = G.zuv_sql_yer;
    opf::sql_yaz(G.sql_sinav.toString(), QStringLiteral("cur_sinav"));
    G.sql_yer = 0;
    if (G.hata != u"0") return KeyBuild::Failed;
    // The index still describes the old keys at this point, so it is rebuilt after a successful
    // write.
    sorusayilari();
    return KeyBuild::Done;
}

bool sablonYaz(const QString& path, QString* error)
{
    const ResultSet& s = sorsay();
    const QStringList second{QStringLiteral("Soru No"),  QStringLiteral("Karşılığı"), QStringLiteral("Anahtarı"),
                             QStringLiteral("Test Adı"), QStringLiteral("Alt Ders"),  QStringLiteral("Konu Adı"),
                             QStringLiteral("Konu Kodu")};
    platform::sheet::SheetSource src;
    src.columns = {QStringLiteral("A kit"), QStringLiteral("B kit"), QStringLiteral("Cevap"), QString(), QString(), QString(), QString()};
    // One extra row carries the second line of headings. Together with the column captions it puts
    // the first question on sheet row index 2, which is where sablonOku starts.
    src.rows = 1 + s.count();
    src.cell = [&s, second](int row, int col) -> QVariant {
        if (row == 0) return second[col];
        const int r = s.rowAt(row - 1);
        switch (col) {
        case 0: return QString::number(whole(s, r, u"a_kit"));
        case 1: return QString::number(whole(s, r, u"b_kit"));
        case 2: return cell(s, r, u"a_cev");
        case 3: return cell(s, r, u"test_ad").trimmed();
        case 4: return cell(s, r, u"ders_ad").trimmed();
        case 5: return cell(s, r, u"konu_ana").trimmed();
        default: return cell(s, r, u"konu_kod").trimmed();
        }
    };
    return platform::sheet::writeSheet(src, platform::sheet::Format::Excel5, path, error, QStringLiteral("Sayfa1"));
}

// Returns the number of rows taken over, or -1 before any row is changed. Rows are matched by
// position alone, so sorsay must have the same order as when the sheet was written. Empty cells
// overwrite existing values, and the test and lesson names are not read back.
int sablonOku(const QString& path, QString* error, const std::function<void(int)>& progress)
{
    QString why;
    std::optional<platform::sheet::Workbook> book = platform::sheet::Workbook::open(path, &why);
    if (!book) {
        if (error) *error = why.isEmpty() ? QStringLiteral("Excel dosyası açılamadı.") : why;
        return -1;
    }
    const platform::sheet::Sheet* sheet = book->sheet(QStringLiteral("Sayfa1"));
    if (!sheet) {
        if (error) *error = QStringLiteral("Excel dosyasında \"Sayfa1\" sayfası bulunamadı.");
        return -1;
    }
    ResultSet& s = sorsay();
    const int n = s.count();
    for (int p = 0; p < n; ++p) {
        const int r = s.rowAt(p), row = p + 2;
        if (progress) progress(p + 1);
        const QVariant f = sheet->cell(row, 5), gc = sheet->cell(row, 6), b = sheet->cell(row, 1), c = sheet->cell(row, 2);
        const auto isText = [](const QVariant& v) { return v.metaType().id() == QMetaType::QString; };
        const auto isNumber = [](const QVariant& v) {
            const int id = v.metaType().id();
            return id == QMetaType::LongLong || id == QMetaType::Double || id == QMetaType::Int;
        };
        put(s, r, u"konu_ana", isText(f) ? f.toString().trimmed().left(120) : QString());
        QString code;
        // A code may come back as text, the way sablonYaz wrote it, or as a number after editing
        // in a spreadsheet: 12.0 becomes "12". Other cell types leave it empty.
        if (isText(gc)) code = gc.toString();
        else if (isNumber(gc)) code = QString::number(qint64(gc.toDouble()));
        put(s, r, u"konu_kod", code.trimmed().left(6));
        qint64 bn = 0;
        if (isText(b)) bn = qint64(konuSayi(b.toString()));
        else if (isNumber(b)) bn = qRound64(b.toDouble());
        // A number outside the test's slots would put the key letter nowhere.
        if (bn < 0 || bn > slotsOf(int(whole(s, r, u"testno")))) bn = 0;
        put(s, r, u"b_kit", bn);
        QString letter;
        if (isText(c)) {
            const QString t = c.toString().trimmed();
            // Only the first character counts, in the case it was typed: "b)" gives "b", which
            // choiceOf reads like "B". Any other start leaves the answer empty.
            if (!t.isEmpty() && QStringLiteral("ABCDEabcde").contains(t[0])) letter = t.left(1);
        }
        put(s, r, u"a_cev", letter);
        // Marks every row, even one whose values did not change, so all of them must pass through
        // zuvKonuKaydet before keys can be built.
        put(s, r, u"kaydet", 1);
    }
    return n;
}

}  // namespace sinav
