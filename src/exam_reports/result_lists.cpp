/*
 * Turns an exam's result rows into a sorted list and feeds that list to four spreadsheet layouts
 * and a fixed-width text file. buildList copies rows from the cursor cur_sele1 to the cursor
 * sinav1, adds topnet and orders them by a siracombo entry; the exports then walk the view of the
 * rows they are given. Columns are found by name, and an absent one reads as empty or zero instead
 * of failing, so a layout can serve exams with different tests. The globals maxtest, maxpuan,
 * r_dersler and r_puanlar must describe the exam before the sort table, the list and the exports
 * are built.
 */
#include "exam_reports/result_lists.h"

#include "core/globals.h"
#include "core/text_routines.h"
#include "exams/model.h"
#include "exams/scoring.h"
#include "exams/workbench.h"
#include "platform/file/file_writer.h"
#include "platform/text/codepage.h"

#include <QSet>
#include <algorithm>

using core::g;
using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;
using platform::sheet::SheetSource;

namespace exam_reports {

namespace {

const QString kAll = QStringLiteral("Tümü");

int maxTests() { return std::clamp(g().maxtest.toInt(), 0, 12); }

QVariant cellOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.value(row, c);
}

// Absent, null and non-numeric cells count as a default Decimal, which lets netSum run over tests
// the rows do not have.
Decimal numberOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c) || !rs.column(c).isNumeric()) return Decimal();
    return rs.number(row, c);
}

QString textOf(const ResultSet& rs, int row, const QString& column)
{
    const int c = rs.columnIndex(column);
    if (c < 0 || rs.isNull(row, c)) return {};
    return rs.text(row, c);
}

Decimal netSum(const ResultSet& rs, int row, int first, int last)
{
    Decimal sum;
    for (int t = first; t <= last; ++t) sum = sum + numberOf(rs, row, QStringLiteral("testnet") + QString::number(t));
    return sum;
}

// A sheet of named columns, each a reader of one physical row.
using Reader = std::function<QVariant(const ResultSet&, int row)>;
// names and readers run in parallel: the reader at index col fills the column named at col. Add
// columns through add or column, which extend both.
struct SheetColumns {
    QStringList names;
    std::vector<Reader> readers;
    void add(const QString& name, Reader r)
    {
        names << name;
        readers.push_back(std::move(r));
    }
    void column(const QString& name, const QString& source)
    {
        add(name, [source](const ResultSet& rs, int row) { return cellOf(rs, row, source); });
    }
    void column(const QString& name) { column(name, name); }
    // The readers are copied, so the SheetColumns may go out of scope, but rows is held as a
    // pointer and must outlive the sheet. The row count is taken here while rowAt is asked at each
    // cell read, so the view's filter and order must stay as they are until the sheet is written.
    SheetSource over(const ResultSet& rows) const
    {
        SheetSource s;
        s.columns = names;
        s.rows = rows.count();
        auto readers_ = readers;
        const ResultSet* rs = &rows;
        s.cell = [rs, readers_](int row, int col) { return readers_[size_t(col)](*rs, rs->rowAt(row)); };
        return s;
    }
};

}  // namespace

// ListChoice.sort is a position in this table, so the order of the pushes decides what an index
// means. With maxpuan 2, indexes 3 and 4 sort by puan10 and puan20, and the first test follows at
// 5. Names and numbers sort upwards, points and nets from the highest down.
void buildSiracombo()
{
    auto& G = g();
    G.siracombo.clear();
    G.siracombo.push_back({QStringLiteral("İSİM SIRALI LİSTE"), QStringLiteral("isim"), false});
    G.siracombo.push_back({QStringLiteral("ÖĞRENCİ NO SIRALI LİSTE"), QStringLiteral("ogno,isim"), false});
    G.siracombo.push_back({QStringLiteral("KİMLİK NO SIRALI LİSTE"), QStringLiteral("kimlikno,isim"), false});
    const int maxpuan = std::clamp(G.maxpuan.toInt(), 0, 6);
    for (int p = 1; p <= maxpuan; ++p)
        G.siracombo.push_back({G.r_puanlar.value(p).toString().trimmed() + QStringLiteral(" sıralı liste"),
                               (QStringLiteral("puan%1").arg(p) + u'0'), true});
    for (int t = 1; t <= maxTests(); ++t)
        G.siracombo.push_back({G.r_dersler[size_t(t)][6].trimmed() + QStringLiteral(" NET sıralı liste"),
                               QStringLiteral("testnet%1").arg(t), true});
    G.siracombo.push_back({QStringLiteral("Toplam NET sıralı liste"), QStringLiteral("topnet"), true});
}

// siracombo is built here only when it is empty, so after a change of maxpuan, maxtest or the
// lesson names buildSiracombo has to be run again before this.
void buildList(const ListChoice& choice)
{
    auto& G = g();
    if (G.siracombo.empty()) buildSiracombo();
    const ResultSet& sele1 = platform::cursor(QStringLiteral("cur_sele1"));
    ResultSet& list = platform::cursor(QStringLiteral("sinav1"));
    // sinav1 takes the columns of cur_sele1 in the same order with topnet behind them. The copy
    // loop relies on this when it uses one index c for both tables.
    QList<ColumnDef> cols = sele1.columns();
    cols << ColumnDef::numeric(QStringLiteral("topnet"), 8, 2);
    list.setColumns(cols);
    const int topCol = int(cols.size()) - 1;
    const QString okul = choice.okul.trimmed(), bolum = choice.bolum.trimmed(), sinif = choice.sinif.trimmed();
    const int okulCol = sele1.columnIndex(u"okul"), bolumCol = sele1.columnIndex(u"bolum"), sinifCol = sele1.columnIndex(u"sinif");
    const QString okulKey = sinav::groupKey(okul), bolumKey = sinav::groupKey(bolum), sinifKey = sinav::groupKey(sinif);
    // The choice "Tümü" passes even when the column is missing. Otherwise the cell must exist and
    // not be null, and the texts are compared by their groupKey rather than letter by letter. An
    // empty choice is thus a real condition, and null cells fail it.
    auto passes = [&](int row, int col, const QString& want, const QString& key) {
        if (want == kAll) return true;
        return col >= 0 && !sele1.isNull(row, col) && sinav::groupKey(sele1.text(row, col)) == key;
    };
    const int tests = maxTests();
    for (int row = 0; row < sele1.rowCount(); ++row) {
        if (sele1.isRemoved(row)) continue;
        if (!passes(row, okulCol, okul, okulKey) || !passes(row, bolumCol, bolum, bolumKey) ||
            !passes(row, sinifCol, sinif, sinifKey))
            continue;
        const int r = list.appendRow();
        for (int c = 0; c < sele1.columnCount(); ++c)
            if (!sele1.isNull(row, c)) list.setValue(r, c, sele1.value(row, c));
        list.setValue(r, topCol, QVariant::fromValue(netSum(sele1, row, 1, tests)));
    }
    // An index outside the table moves to the nearest entry: -1 gives 0, and 25 in a table of 10
    // gives 9. buildSiracombo leaves at least four entries, so the upper bound does not fall below
    // zero.
    const int sort = std::clamp(choice.sort, 0, int(G.siracombo.size()) - 1);
    const auto& s = G.siracombo[size_t(sort)];
    list.defineOrder(QStringLiteral("liste"), s.key.split(u','), s.descending);
    list.setOrder(QStringLiteral("liste"));
    list.goFirst();
    G.hangiliste = s.caption;
    // A key such as "ogno,isim" sorts by both columns, but only its first part, ogno, goes to
    // nesira.
    G.nesira = s.key.section(u',', 0, 0);
    G.sirayon = s.descending ? QStringLiteral("desc") : QStringLiteral("ASC");
    G.suzokul = okul;
    G.suzbolum = bolum;
    G.suzsinif = sinif;
    QStringList sum;
    for (int t = 1; t <= tests; ++t) sum << QStringLiteral("testnet%1").arg(t);
    G.topalan = sum.join(u'+');
}

void setNumberKind(int kind)
{
    auto& G = g();
    switch (kind) {
    case 1: G._numara = QStringLiteral("kimlikno"); G._numarabaslik = QStringLiteral("TCKimlik"); break;
    case 2: G._numara = QStringLiteral("telefon"); G._numarabaslik = QStringLiteral("Telefon"); break;
    default: G._numara = QStringLiteral("ogno"); G._numarabaslik = QStringLiteral("No"); break;
    }
}

// For types 2 and 3 the variant picks from a name table and is clamped to it, so type 2 with
// variant 9 gives sss_TYT_alt. The clamp bounds 3 and 4 are the last indexes of the arrays and
// must change with them.
QString listLayout(int type, int variant)
{
    switch (type) {
    case 1: return QStringLiteral("sss_sbs");
    case 2: {
        static const char* const v[] = {"sss_TYT", "sss_tyt_say", "sss_TYT_ea", "sss_TYT_alt"};
        return QString::fromLatin1(v[std::clamp(variant, 0, 3)]);
    }
    case 3: {
        static const char* const v[] = {"sss_AYT_ALT", "sss_AYT_SAY", "sss_AYT_EA", "sss_AYT_SOZ", "sss_AYT"};
        return QString::fromLatin1(v[std::clamp(variant, 0, 4)]);
    }
    case 4: case 5: return QStringLiteral("sss_max100");
    case 7: return QStringLiteral("sss_2TEST");
    case 8: case 9: return QStringLiteral("sss_8ders");
    case 12: case 13: case 14: case 15: return QStringLiteral("sss_list12");
    case 32: return QStringLiteral("list_alan");
    default: return type >= 16 && type <= 24 ? QStringLiteral("sss_TYT") : QString();
    }
}

// The sum of the nets is tested, not each net. Nets 6, 2, -1 and 0.5 add up to 7.5 and pass, but
// under type 3 with variant 1 the same row drops out, because tests 3 and 4 give -0.5. The flag
// say is captured by value, so the predicate can outlive this call.
ResultSet::RowPredicate listPreviewFilter(int type, int variant)
{
    if (type != 2 && type != 3) return {};
    const bool say = type == 3 && variant == 1;
    return [say](const ResultSet& rs, int row) {
        if (netSum(rs, row, 1, 4) <= Decimal()) return false;
        return !say || netSum(rs, row, 3, 4) > Decimal();
    };
}

SheetSource netPointsSheet(const ResultSet& rows)
{
    const auto& G = g();
    SheetColumns s;
    for (const char* c : {"ogno", "kimlikno", "isim", "okul", "telefon", "sinif"}) s.column(QString::fromLatin1(c));
    const int maxpuan = std::clamp(G.maxpuan.toInt(), 0, 6);
    // The source name is the score number followed by the digit 0: puan_2 reads puan20. Test
    // columns testd and testy follow the same pattern, while testnet has no extra digit.
    for (int p = 1; p <= maxpuan; ++p) s.column(QStringLiteral("puan_%1").arg(p), (QStringLiteral("puan%1").arg(p) + u'0'));
    QSet<QString> used;
    for (int t = 1; t <= maxTests(); ++t) {
        // Headers must differ even when lessons begin alike. If tests 1 and 4 both shorten to Mat,
        // the second stem gets its test number and the headers are Mat_NET and Mat4_NET. Stems are
        // compared without regard to case, and a lesson with an empty stem is called T4 after its
        // number.
        QString stem = opf::turkceharf(G.r_dersler[size_t(t)][6].left(3));
        if (stem.isEmpty()) stem = QStringLiteral("T%1").arg(t);
        else if (used.contains(stem.toLower())) stem += QString::number(t);
        used.insert(stem.toLower());
        const QString n = QString::number(t);
        s.column(stem + QStringLiteral("_d"), QStringLiteral("testd") + n + u'0');
        s.column(stem + QStringLiteral("_y"), QStringLiteral("testy") + n + u'0');
        s.column(stem + QStringLiteral("_NET"), QStringLiteral("testnet") + n);
    }
    s.column(QStringLiteral("gelokul2"));
    return s.over(rows);
}

SheetSource allColumnsSheet(const ResultSet& rows)
{
    SheetColumns s;
    // sira first, then the result row's columns in table order, topnet last.
    if (rows.hasColumn(u"sira")) s.column(QStringLiteral("sira"));
    for (const ColumnDef& c : rows.columns())
        if (c.name != u"sira" && c.name != u"topnet") s.column(c.name);
    if (rows.hasColumn(u"topnet")) s.column(QStringLiteral("topnet"));
    return s.over(rows);
}

SheetSource tytSheet(const ResultSet& rows)
{
    SheetColumns s;
    for (const char* c : {"ogno", "isim", "sinif", "okul"}) s.column(QString::fromLatin1(c));
    s.column(QStringLiteral("tyt_puan"), QStringLiteral("puan10"));
    s.column(QStringLiteral("soz_net"), QStringLiteral("puan20"));
    s.column(QStringLiteral("say_net"), QStringLiteral("puan30"));
    s.column(QStringLiteral("top_net"), QStringLiteral("puan40"));
    // Each test takes three names in a row. Test 3 starts at index (3 - 1) * 3 = 6, so testd30,
    // testy30 and testnet3 appear as mat_dog, mat_yan and mat_net.
    const char* const tests[] = {"tur_dog", "tur_yan", "turkce_net", "sos_dog", "sos_yan", "sosyal_net",
                                 "mat_dog", "mat_yan", "mat_net",    "fen_dog", "fen_yan", "fen_net"};
    for (int t = 1; t <= 4; ++t) {
        const QString n = QString::number(t);
        s.column(QString::fromLatin1(tests[(t - 1) * 3]), QStringLiteral("testd") + n + u'0');
        s.column(QString::fromLatin1(tests[(t - 1) * 3 + 1]), QStringLiteral("testy") + n + u'0');
        s.column(QString::fromLatin1(tests[(t - 1) * 3 + 2]), QStringLiteral("testnet") + n);
    }
    // Sub-lessons: the TYT rule, a quarter a wrong answer, whatever the exam's penalty.
    const std::pair<const char*, const char*> subs[] = {{"tarih", "21"}, {"cog", "22"},   {"felsefe", "23"},
                                                        {"din", "24"},   {"mat31", "31"}, {"geo", "32"},
                                                        {"fizik", "41"}, {"kimya", "42"}, {"biyo", "43"}};
    for (const auto& [stem, code] : subs) {
        const QString d = QStringLiteral("testd") + QString::fromLatin1(code), y = QStringLiteral("testy") + QString::fromLatin1(code);
        const QString name = QString::fromLatin1(stem);
        s.column(name + QStringLiteral("_dog"), d);
        s.column(name + QStringLiteral("_yan"), y);
        // The net is worked out at each cell read from whole right and wrong counts; by the
        // quarter rule 10 right and 2 wrong make 9.5. A missing count enters as 0, so a net is
        // computed even where the two columns beside it are empty. d and y are captured by value
        // because they end with this pass of the loop.
        s.add(name + QStringLiteral("_net"), [d, y](const ResultSet& rs, int row) {
            const int dc = int(numberOf(rs, row, d).wholePart()), yc = int(numberOf(rs, row, y).wholePart());
            return QVariant::fromValue(Decimal::fromRaw(sinav::net100(dc, yc, 4) * 100));
        });
    }
    return s.over(rows);
}

// The columns and their places are the same for every exam: six tests, whatever maxtest says, and
// constants where there is no source column. Leaving one out would shift every column after it.
SheetSource lgsSheet(const ResultSet& rows)
{
    SheetColumns s;
    auto blank = [](const ResultSet&, int) { return QVariant(QStringLiteral(" ")); };
    auto zero = [](const ResultSet&, int) { return QVariant(0); };
    for (const char* c : {"sira", "sinif", "ogno", "isim"}) s.column(QString::fromLatin1(c));
    s.add(QStringLiteral("ca1"), blank);
    s.add(QStringLiteral("ca2"), blank);
    for (const char* c : {"okul", "kimlikno", "bolum", "ca"}) s.column(QString::fromLatin1(c));
    for (int t = 1; t <= 6; ++t) {
        const QString n = QString::number(t);
        s.column(QStringLiteral("testcev") + n);
        s.column(QStringLiteral("testd") + n + u'0');
        s.column(QStringLiteral("testy") + n + u'0');
        s.column(QStringLiteral("testnet") + n);
        s.add(QStringLiteral("testors") + n, zero);
        s.add(QStringLiteral("testorg") + n, zero);
    }
    // All puan columns come before the first sira column: puan10 to puan14, puan20 to puan24,
    // puan30 to puan34, then sira in the same steps, 30 columns in all.
    for (const char* what : {"puan", "sira"})
        for (int p = 1; p <= 3; ++p)
            for (int k = 0; k <= 4; ++k) s.column(QString::fromLatin1(what) + QString::number(p) + QString::number(k));
    for (int k = 1; k <= 5; ++k) s.column(QStringLiteral("kat_%1").arg(k));
    for (const char* c : {"gelokul2", "resimyer", "cinsiyet", "oobp", "telefon", "telefon2"}) s.column(QString::fromLatin1(c));
    s.add(QStringLiteral("telefon3"), blank);
    for (const char* c : {"kolej", "ililce", "renk"}) s.column(QString::fromLatin1(c));
    s.add(QStringLiteral("i"), zero);
    s.column(QStringLiteral("topnet"));
    return s.over(rows);
}

// Fields are laid out in letters and encoded afterwards; code page 1254 uses one byte a letter, so
// the widths hold in the file too. The fields before the answers take 83 places, and four tests of
// 100 bring the line to 483.
QByteArray txtLine(const ResultSet& rows, int row, bool* lossless)
{
    const int answerWidth = sinav::twelveTestType(g().ak_sinav.toInt()) ? 50 : 100;
    QString line;
    // left is needed because leftJustified pads short text but does not cut long text. Without it
    // an isim of 30 letters would push the later fields 5 places to the right.
    auto field = [&](const QString& column, int width) {
        line += textOf(rows, row, column).left(width).leftJustified(width, u' ');
    };
    field(QStringLiteral("ogno"), 12);
    field(QStringLiteral("kimlikno"), 11);
    field(QStringLiteral("isim"), 25);
    field(QStringLiteral("okul"), 8);
    field(QStringLiteral("telefon"), 11);
    field(QStringLiteral("ca"), 1);
    field(QStringLiteral("sinif"), 15);
    for (int t = 1; t <= maxTests(); ++t) field(QStringLiteral("testcev%1").arg(t), answerWidth);
    return platform::encode1254(line, lossless);
}

// The whole file is gathered in memory and written by one call, which is why an unencodable letter
// in the last row still leaves the path untouched. An empty view goes on to write zero bytes.
bool writeTxt(const ResultSet& rows, const QString& path, QString* error)
{
    QByteArray bytes;
    for (int pos = 0; pos < rows.count(); ++pos) {
        bool lossless = true;
        bytes += txtLine(rows, rows.rowAt(pos), &lossless);
        if (!lossless) {
            if (error)
                *error = QStringLiteral("%1. satırda (%2) 1254 kod sayfasında olmayan bir harf var; dosya yazılmadı.")
                             .arg(pos + 1)
                             .arg(textOf(rows, rows.rowAt(pos), QStringLiteral("isim")).trimmed());
            return false;
        }
        bytes += "\r\n";
    }
    QString why;
    if (!platform::writeWholeFile(path, bytes, &why)) {
        if (error) *error = QStringLiteral("Dosya yazılamadı: ") + path + QStringLiteral(" (") + why + u')';
        return false;
    }
    return true;
}

}  // namespace exam_reports
