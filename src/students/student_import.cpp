/*
 * Turns a spreadsheet into new student rows in steps: load the stored map, fill a preview from the
 * sheet under that map, then write the preview rows in one batch. Entry k of the map says which
 * field sheet column k fills, and preview column k is that same slot, so preview and import must
 * use the same map. Rows without a usable name drop out in the preview, before anything is
 * written. The import sets the shared alanlar and sql_yer for each row and reads the outcome from
 * hata.
 */
#include "students/student_import.h"

#include "core/globals.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/sheet/excel_reader.h"
#include "platform/text/formats.h"
#include "platform/text/turkish.h"

#include <QSet>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace students {

namespace {

// Positions in the fields() list below. Stored maps keep these same numbers, so moving an entry
// there would change the meaning of saved maps as well as of these constants.
constexpr int kAdiSoyadi = 1, kAdi = 2, kSoyadi = 3, kOkulKodu = 8;
constexpr int kNameWidth = 30;

const QList<ImportField>& fields()
{
    static const QList<ImportField> f{
        {QString(), QString()},
        {QStringLiteral("Adı Soyadı"), QStringLiteral("adisoyadi")},
        {QStringLiteral("Adı"), QStringLiteral("ograd")},
        {QStringLiteral("Soyadı"), QStringLiteral("ogrsoy")},
        {QStringLiteral("Öğrenci No"), QStringLiteral("no")},
        {QStringLiteral("TC kimlik"), QStringLiteral("ogkimno")},
        {QStringLiteral("SINIFI"), QStringLiteral("sinif")},
        {QStringLiteral("SEVIYE"), QStringLiteral("seviye")},
        {QStringLiteral("OKUL KODU"), QStringLiteral("okul")},
        {QStringLiteral("OKUL ADI"), QStringLiteral("gelokul")},
        {QStringLiteral("EV TELEFONU"), QStringLiteral("ogrtel1")},
        {QStringLiteral("CEP TELEFONU"), QStringLiteral("ogrtel2")},
        {QStringLiteral("ADRES 1"), QStringLiteral("ogradr1")},
        {QStringLiteral("ADRES 2"), QStringLiteral("ogradr2")},
        {QStringLiteral("ŞEHİR"), QStringLiteral("ogradr3")},
        {QStringLiteral("DOĞUM YERİ"), QStringLiteral("dogyer")},
        {QStringLiteral("DOĞUM TARİHİ"), QStringLiteral("dogtar")},
        {QStringLiteral("BABA ADI"), QStringLiteral("babaadi")},
        {QStringLiteral("BABA CEP"), QStringLiteral("babatel2")},
        {QStringLiteral("BABA TC"), QStringLiteral("babatc")},
        {QStringLiteral("BABA EĞİTİM"), QStringLiteral("babaegt")},
        {QStringLiteral("BABA MESLEK"), QStringLiteral("babames")},
        {QStringLiteral("ANNE ADI"), QStringLiteral("anneadi")},
        {QStringLiteral("ANNE CEP"), QStringLiteral("annetel2")},
        {QStringLiteral("ANNE TC"), QStringLiteral("annetc")},
        {QStringLiteral("ANNE EĞİTİM"), QStringLiteral("anneegt")},
        {QStringLiteral("ANNE MESLEK"), QStringLiteral("annemes")},
        {QStringLiteral("VELİ ADI"), QStringLiteral("akraadi")},
        {QStringLiteral("VELİ CEP"), QStringLiteral("akratel2")},
        {QStringLiteral("VELİ TC"), QStringLiteral("akratc")},
        {QStringLiteral("VELİ EĞİTİM"), QStringLiteral("akraegt")},
        {QStringLiteral("VELİ MESLEK"), QStringLiteral("akrames")},
        {QStringLiteral("VELİ MESLEK"), QStringLiteral("akrames")},
        {QStringLiteral("Veli Adres"), QStringLiteral("akraadres")},
        {QStringLiteral("Veli Yakınlık"), QStringLiteral("akrayakin")},
        {QStringLiteral("Öğrenci Mail"), QStringLiteral("ogrmail")},
    };
    return f;
}

int slotOf(const ImportMap& map, int field)
{
    for (int k = 0; k < kImportSlots; ++k)
        if (map[size_t(k)] == field) return k;
    return -1;
}

ColumnDef studentColumn(const QString& name)
{
    if (const platform::schema::Table* t = platform::schema::find(g().sql_ogrenci))
        if (const platform::schema::Column* c = t->column(name)) return platform::schema::localColumn(*c);
    return ColumnDef::text(name, 50);
}

QString trimmedCell(const ResultSet& rs, int row, int col)
{
    if (col < 0 || rs.isNull(row, col)) return {};
    if (rs.column(col).isNumeric()) return rs.number(row, col).toString(rs.column(col).scale);
    return rs.text(row, col).trimmed();
}

}  // namespace

const ImportField& importField(int index)
{
    // The upper bound is inclusive because the empty entry 0 comes on top of the 35 fields.
    return fields()[index >= 0 && index <= kImportFieldCount ? index : 0];
}

QString slotLetter(int slot)
{
    if (slot < 26) return QString(QChar(u'A' + slot));
    // Slot 26 gives AA and slot 49, the last one, gives AX.
    return QStringLiteral("A") + QChar(u'A' + (slot - 26));
}

QString mapText(const ImportMap& map)
{
    QString t;
    for (int v : map) t += QStringLiteral("%1").arg(v, 2);
    return t;
}

ImportMap mapFromText(const QString& uu1, const QString& uu2)
{
    // Each half is padded and cut to exactly 50 characters, so slot 25 is read at position 50, the
    // start of uu2, even when uu1 comes back without its trailing blanks.
    const QString all = uu1.leftJustified(50, u' ', true) + uu2.leftJustified(50, u' ', true);
    ImportMap map{};
    for (int k = 0; k < kImportSlots; ++k) {
        bool ok = false;
        const int v = all.mid(2 * k, 2).trimmed().toInt(&ok);
        // A number out of range counts as not imported too: " 7" gives 7 and "35" gives 35, while
        // "36" and a blank pair give 0.
        map[size_t(k)] = ok && v >= 0 && v <= kImportFieldCount ? v : 0;
    }
    return map;
}

// Columns are compared, not field indexes, so fields 31 and 32, which both fill akrames, collide
// as well. Unmapped slots are skipped, or two of them would clash on the empty column.
QString checkImportMap(const ImportMap& map)
{
    QHash<QString, int> taken;
    for (int k = 0; k < kImportSlots; ++k) {
        const int f = map[size_t(k)];
        if (f <= 0) continue;
        const QString col = importField(f).column;
        if (taken.contains(col))
            return QStringLiteral("%1 ve %2 sütunları aynı alana (%3) aktarılıyor; birini siliniz.")
                .arg(slotLetter(taken.value(col)), slotLetter(k), importField(f).caption);
        taken.insert(col, k);
    }
    return {};
}

// The open cursors are closed first, so nothing read through them earlier should be relied on
// after this call. ex_sqlyer keeps the key of the settings row, which saveImportMap needs to
// update that same row.
bool openImport(ImportSession& s)
{
    platform::CursorRegistry::instance().closeAll();
    opf::demirdenal(kImportSettings, kImportMapKind);
    if (g().hata != u"0") return false;
    const ResultSet& rs = platform::cursor(kImportSettings);
    if (!rs.hasCurrent()) return false;
    const int r = rs.current();
    s.ex_sqlyer = rs.value(r, rs.columnIndex(u"rec_no"));
    s.map = mapFromText(rs.text(r, rs.columnIndex(u"uu1")), rs.text(r, rs.columnIndex(u"uu2")));
    s.ex_degisti = false;
    return true;
}

QString saveImportMap(ImportSession& s)
{
    if (!s.ex_degisti) return {};
    s.ex_degisti = false;
    const QString t = mapText(s.map);
    auto& G = g();
    G.alanlar = {{QStringLiteral("uu1"), t.left(50)}, {QStringLiteral("uu2"), t.mid(50)}};
    G.sql_yer = s.ex_sqlyer;
    opf::sql_yaz(G.sql_demir, kImportSettings);
    return G.hata == u"0" ? QString() : G.hata;
}

// For the first 50 columns the index equals the slot, which the preview and the import rely on;
// sirano follows at index 50 and satirno at 51. An unmapped slot therefore keeps a filler column:
// slot 2 becomes j3.
QList<ColumnDef> previewColumns(const ImportMap& map)
{
    QList<ColumnDef> defs;
    for (int k = 0; k < kImportSlots; ++k) {
        const int f = map[size_t(k)];
        if (f > 0) defs << studentColumn(importField(f).column);
        else defs << ColumnDef::text(QStringLiteral("j%1").arg(k + 1), 1);
    }
    defs << ColumnDef::numeric(QStringLiteral("sirano"), 4);
    defs << ColumnDef::numeric(QStringLiteral("satirno"), 6);  // the row's number in the sheet, from 1
    return defs;
}

bool looksLikeHeading(const platform::sheet::Sheet& sheet, const ImportMap& map)
{
    if (sheet.rowCount() == 0) return false;
    for (int k = 0; k < kImportSlots; ++k) {
        const int f = map[size_t(k)];
        if (f <= 0) continue;
        // trUpper on both sides makes the comparison ignore case under Turkish rules; one matching
        // caption is enough.
        if (platform::trUpper(sheet.text(0, k).trimmed()) == platform::trUpper(importField(f).caption)) return true;
    }
    return false;
}

// Works in two passes: the reader fills slots, a table of the 50 sheet columns, then the rows with
// a name are copied into preview, which adds the two number columns. With no name field mapped
// every row is dropped and the result is still true, so callers must look at the row count to
// notice an empty preview.
bool fillPreview(const platform::sheet::Sheet& sheet, const ImportMap& map, int firstRow, ResultSet& preview, QString* error)
{
    const QList<ColumnDef> defs = previewColumns(map);
    // The sheet's columns go into the 50 slots only: nothing after AX is read.
    ResultSet slots(defs.mid(0, kImportSlots));
    // Text slots take the whole cell first, so that a cell is cut to its column, not refused.
    QList<ColumnDef> wide = slots.columns();
    for (ColumnDef& d : wide)
        if (d.type == platform::ColumnType::Text) d.width = 0;
    slots.setColumns(wide);
    if (!platform::sheet::appendFromSheet(slots, sheet, firstRow, error)) return false;

    // The sheet rows the reader took: those holding a cell, from `firstRow` on.
    std::vector<int> sheetRows;
    // With firstRow 1 and an empty row at index 2, the list holds 1 and 3, which become satirno 2
    // and 4. Counting on from firstRow alone would give 2 and 3.
    for (int r = firstRow; r < sheet.rowCount() && int(sheetRows.size()) < slots.rowCount(); ++r)
        for (int c = 0; c < sheet.columnCount(); ++c)
            if (sheet.cell(r, c).isValid()) {
                sheetRows.push_back(r);
                break;
            }
    // If the two counts differ, satirno falls back to counting on from firstRow.
    const bool rowsKnown = int(sheetRows.size()) == slots.rowCount();

    preview.setColumns(defs);
    preview.reserve(slots.rowCount());
    std::vector<int> nameCols;
    for (int f : {kAdiSoyadi, kAdi, kSoyadi})
        if (const int k = slotOf(map, f); k >= 0) nameCols.push_back(k);
    const int sc = kImportSlots;
    int kept = 0;
    for (int r = 0; r < slots.rowCount(); ++r) {
        bool named = false;
        for (int k : nameCols) named = named || trimmedCell(slots, r, k).size() >= 2;
        if (!named) continue;
        const int n = preview.appendRow();
        for (int c = 0; c < kImportSlots; ++c) {
            if (slots.isNull(r, c)) continue;
            QVariant v = slots.value(r, c);
            // This is the cut that the zero widths above postponed; numbers and columns without a
            // width pass unchanged.
            if (defs[c].type == platform::ColumnType::Text && defs[c].width > 0) v = v.toString().left(defs[c].width);
            preview.setValue(n, c, v);
        }
        preview.setValue(n, sc, ++kept);
        preview.setValue(n, sc + 1, (rowsKnown ? sheetRows[size_t(r)] : firstRow + r) + 1);
    }
    if (!preview.goFirst()) preview.setCurrent(-1);
    return true;
}

QString importedName(const ResultSet& preview, int row, const ImportMap& map)
{
    // A mapped full name wins and is not cut here. A built one is cut to 30 including its blank,
    // so parts of 20 and 15 characters make 36 and lose the last six.
    if (const int k = slotOf(map, kAdiSoyadi); k >= 0) return trimmedCell(preview, row, k);
    const int a = slotOf(map, kAdi), s = slotOf(map, kSoyadi);
    const QString first = a >= 0 ? trimmedCell(preview, row, a) : QString();
    const QString last = s >= 0 ? trimmedCell(preview, row, s) : QString();
    return (first + u' ' + last).left(kNameWidth);
}

// Each preview row becomes one insert; a refused one is recorded with its message and the loop
// goes on. The preview has to come from fillPreview under the same map, since slots index its
// columns and satirno is read as the column right after sirano.
ImportResult importStudents(const ResultSet& preview, const ImportMap& map, const std::function<bool(int, const QString&)>& progress)
{
    auto& G = g();
    ImportResult out;
    const bool buildName = slotOf(map, kAdiSoyadi) < 0;
    const bool defaultSchool = slotOf(map, kOkulKodu) < 0;
    const QString seasonFlag = QStringLiteral("sezon%1").arg(G.ak_sezon % 100, 2, 10, QChar(u'0'));
    const int sc = preview.columnIndex(u"sirano");
    std::vector<int> slots;
    for (int k = 0; k < kImportSlots; ++k)
        if (map[size_t(k)] > 0) slots.push_back(k);

    // Has to exist before the first sql_yaz so that the inserts belong to it, and to live until
    // the commit below.
    opf::WriteBatch batch;
    int count = 0;
    for (int pos = 0; pos < preview.count(); ++pos) {
        const int r = preview.rowAt(pos);
        const QString name = importedName(preview, r, map);
        if (progress && !progress(++count, name)) break;
        QList<QPair<QString, QVariant>> row;
        row.reserve(int(slots.size()) + 4);
        for (int k : slots) row.append({preview.column(k).name, preview.value(r, k)});
        // okul and adisoyadi are added only when the map does not supply them, so that neither
        // column appears twice in one insert.
        if (defaultSchool) row.append({QStringLiteral("okul"), QStringLiteral("001")});
        if (buildName) row.append({QStringLiteral("adisoyadi"), name});
        row.append({seasonFlag, 1});
        row.append({QStringLiteral("kes_sil_ad"), 0});
        G.alanlar = std::move(row);
        G.sql_yer = 0;
        opf::sql_yaz(G.sql_ogrenci);
        if (G.hata == u"0") ++out.saved;
        else out.failed << ImportFailure{int(preview.number(r, sc).wholePart()), name, G.hata, int(preview.number(r, sc + 1).wholePart())};
    }
    if (!batch.commit()) {
        out.committed = false;
        out.commitError = batch.error();
        // The rows counted so far were still waiting for the commit, so its failure takes the
        // count back to 0. The refused rows stay listed.
        out.saved = 0;
    }
    return out;
}

QString importSummary(const ImportResult& r, int shown)
{
    QString out = QStringLiteral("%1 öğrenci kaydedildi, %2 satır kaydedilemedi.").arg(r.saved).arg(r.failed.size());
    const int n = std::min<int>(shown, int(r.failed.size()));
    if (n > 0) out += QStringLiteral("\nİlk %1 satırın nedeni:").arg(n);
    for (int i = 0; i < n; ++i) out += u'\n' + importFailureLine(r.failed[i]);
    return out;
}

QString importFailureLine(const ImportFailure& f)
{
    // Name and message go into one arg call, so a "%3" inside a name is not taken for a
    // placeholder.
    return QStringLiteral("%1. satır %2: %3").arg(f.sheetRow).arg(f.name, f.message);
}

QString importDoneCaption(int saved)
{
    // The count is right-aligned in ten characters: 42 is preceded by eight blanks.
    return QStringLiteral("%1").arg(saved, 10) + QStringLiteral(" Adet Öğrenci aktarımı yapıldı");
}

}  // namespace students
