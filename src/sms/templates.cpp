/*
 * Loads, edits and saves spreadsheet SMS templates, and reads names from a workbook. loadTemplates
 * fills cur_sablon, whose current row is the template the viewing and loading functions work on.
 * loadParts spreads that row over the rows of cur_excel, and saveParts gathers them back. Both
 * save functions put their fields in g().alanlar, let sql_yaz write them and return g().hata.
 * readSheetNames stands apart and fills sonexcel.
 */
#include "sms/templates.h"

#include "core/globals.h"
#include "core/opf.h"
#include "core/text_routines.h"
#include "platform/sheet/excel_reader.h"
#include "sms/common.h"

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace sms {

namespace {

QString partName(int i) { return QStringLiteral("ex_%1").arg(i); }

}  // namespace

int loadTemplates()
{
    auto& G = g();
    // The column choosers made by letterBox take their items from this list, so it has to be
    // filled before they are built.
    G.exc_alan = opf::spreadsheetColumnLetters();
    const int rc = opf::sql_oku(QString(), G.sql_excel, kCurSablon, QStringLiteral("rec_no"), {});
    ResultSet& rs = platform::cursor(kCurSablon);
    rs.goFirst();
    if (rs.hasCurrent()) G.a_ogrenci_a = cellText(rs, rs.current(), u"ex_sablon");
    return rc;
}

QString sentenceView()
{
    const ResultSet& rs = platform::cursor(kCurSablon);
    if (!rs.hasCurrent()) return QString();
    QString out;
    for (int i = 1; i <= kParts; ++i) {
        const QString p = cellText(rs, rs.current(), partName(i)).trimmed();
        if (!p.isEmpty()) out += p + u' ';
    }
    return out;
}

// ex_alan_donustur works both ways: "nc" turns a position into its label, as here, and "cn" turns
// a label back into a position, as in partColumn.
QString columnLabel(int position) { return opf::ex_alan_donustur(position, QStringLiteral("nc")).toString(); }

bool isColumnPart(const QString& part) { return part.startsWith(u'<'); }

int partColumn(const QString& part) { return opf::ex_alan_donustur(part, QStringLiteral("cn")).toInt(); }

TemplateHeader currentHeader()
{
    TemplateHeader h;
    const ResultSet& rs = platform::cursor(kCurSablon);
    if (g().sql_yer.toLongLong() <= 0 || !rs.hasCurrent()) return h;
    const int row = rs.current();
    h.name = platform::Entered::kept(cellText(rs, row, u"ex_sablon"));
    h.startRow = QString::number(cellNumber(rs, row, u"ex_basla").wholePart());
    for (int i = 0; i < 5; ++i) h.columns[size_t(i)] = partColumn(cellText(rs, row, QLatin1String(kHeaderColumns[i])));
    return h;
}

QString saveHeader(const TemplateHeader& header)
{
    auto& G = g();
    const QString name = header.name.value();
    bool ok = false;
    const QString start = header.startRow.trimmed();
    bool digits = !start.isEmpty();
    // Only the digits 0 to 9 pass; toInt alone would also take a sign, as in "+5".
    for (QChar c : start) digits = digits && c >= u'0' && c <= u'9';
    // ok stays false when toInt is not reached. "12" gives row 12; "12a" and "00012" give row 0
    // with ok false; "0" gives row 0 with ok true and fails on the range below.
    const int row = digits && start.size() <= 4 ? start.toInt(&ok) : 0;
    // The start row is judged only when the name has at least two characters; with a shorter name
    // the record goes on to sql_yaz.
    if (name.trimmed().size() >= 2 && (!ok || row < 1 || row > 9999)) {
        G.hata = QStringLiteral("Excel Başlangıç Satırı 1 ile 9999 arasında bir sayı olmalıdır.");
        return G.hata;
    }
    G.alanlar = {{QStringLiteral("ex_sablon"), name}, {QStringLiteral("ex_basla"), row}};
    for (int i = 0; i < 5; ++i) G.alanlar.append({QLatin1String(kHeaderColumns[i]), columnLabel(header.columns[size_t(i)])});
    opf::sql_yaz(G.sql_excel, kCurSablon, true);
    if (G.hata == u"0") G.a_ogrenci_a = name.trimmed();
    return G.hata;
}

void loadParts()
{
    const ResultSet& rs = platform::cursor(kCurSablon);
    ResultSet& parts = platform::cursor(kCurExcel);
    parts.setColumns({ColumnDef::text(QStringLiteral("icerik"), 150), ColumnDef::text(QStringLiteral("tus1"), 10),
                      ColumnDef::text(QStringLiteral("tus2"), 10), ColumnDef::text(QStringLiteral("tus3"), 10)});
    for (int i = 1; i <= kParts; ++i) {
        const int r = parts.appendRow();
        QString p;
        if (rs.hasCurrent()) {
            const int c = rs.columnIndex(partName(i));
            // A missing column, or one that is not text, leaves the part empty. Its row is
            // appended all the same, so the row order still matches the part numbers.
            if (c >= 0 && rs.column(c).type == platform::ColumnType::Text) p = cellText(rs, rs.current(), c);
        }
        putText(parts, r, u"icerik", p);
    }
    parts.goFirst();
}

QString saveParts()
{
    auto& G = g();
    const ResultSet& parts = platform::cursor(kCurExcel);
    QStringList filled;
    for (int r : parts.view()) {
        const QString p = cellText(parts, r, u"icerik");
        if (!p.trimmed().isEmpty()) filled << p;
    }
    G.alanlar.clear();
    // With parts 1, 3 and 5 filled, their texts go to ex_1, ex_2 and ex_3, and ex_4 to ex_30 are
    // written empty; otherwise old sentences would remain behind the new ones.
    for (int i = 1; i <= kParts; ++i) G.alanlar.append({partName(i), i <= filled.size() ? filled[i - 1] : QStringLiteral("")});
    opf::sql_yaz(G.sql_excel, kCurSablon);
    return G.hata;
}

bool readSheetNames(const QString& path, QString* error)
{
    ResultSet& names = platform::cursor(kSonexcel);
    // Set before the workbook is opened, so sonexcel has these columns even when the reading
    // fails.
    names.setColumns({ColumnDef::text(QStringLiteral("adsoy"), 30), ColumnDef::text(QStringLiteral("tel1"), 15),
                      ColumnDef::text(QStringLiteral("tel2"), 15), ColumnDef::text(QStringLiteral("tel3"), 15),
                      ColumnDef::numeric(QStringLiteral("ders1"), 5, 2)});
    QString why;
    const std::optional<platform::sheet::Workbook> book = platform::sheet::Workbook::open(path, &why);
    if (!book) {
        if (error) *error = QStringLiteral("Excel dosyası okunamadı: ") + why;
        return false;
    }
    const platform::sheet::Sheet* sheet = book->sheet(QStringLiteral("Sayfa1"));
    if (!sheet) {
        if (error) *error = QStringLiteral("Excel dosyasında \"Sayfa1\" adlı sayfa bulunamadı.");
        return false;
    }
    int empty = 0;
    // Indices count from 0: 2 to 599 are the sheet's rows 3 to 600, and column 2 is C.
    for (int row = 2; row < 600; ++row) {
        const QString text = sheet->text(row, 2);
        if (text.trimmed().isEmpty()) {
            // Three empty cells in a row are passed over and the fourth ends the reading; a filled
            // cell starts the count again.
            if (++empty >= 4) break;
            continue;
        }
        empty = 0;
        putText(names, names.appendRow(), u"adsoy", text);
    }
    names.goFirst();
    return true;
}

}  // namespace sms
