/*
 * Drives the workbook writer and reader through temporary files and stored fixtures. Lists are
 * written as BIFF5 or BIFF2, reopened, checked cell by cell and appended to a ResultSet, so a
 * value is followed through the whole round trip. BIFF8 files, and BIFF5 files in a foreign code
 * page, are instead put together byte by byte: small helpers encode the fields, Biff frames them
 * as records, and ole() wraps the stream in a container. The refusal tests check the exact Turkish
 * reason and that neither the target table nor an existing file has changed.
 */
#include "platform/sheet/excel_reader.h"
#include "platform/sheet/excel_writer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <functional>
#include <map>
#include <tuple>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::sheet;

namespace {

// The sample the round trips share, with one column of each kind they cover. By "no" the live rows
// come out as Ayşe (3), Çiğdem (7), Şükrü (12), the reverse of the order they were added in, so a
// writer that ignored the active order would fail. A new row, column or null here changes the cell
// counts and positions expected below.
ResultSet list()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("adisoyadi"), 30), ColumnDef::numeric(QStringLiteral("tutar"), 10, 2),
                  ColumnDef::integer(QStringLiteral("no")), ColumnDef::date(QStringLiteral("kayittar")),
                  ColumnDef::logical(QStringLiteral("aktif")), ColumnDef::memo(QStringLiteral("aciklama"))});
    // Amounts come in as text and are parsed to Decimal, so 1250.75 never passes through a double
    // on its way into the list. The row number is returned so that a row can be removed later.
    auto add = [&](const QString& name, const char* amount, int no, QDate d, bool active, const QVariant& note) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, name);
        rs.setValue(r, 1, QVariant::fromValue(*Decimal::parse(QString::fromLatin1(amount))));
        rs.setValue(r, 2, no);
        rs.setValue(r, 3, d);
        rs.setValue(r, 4, active);
        rs.setValue(r, 5, note);
        return r;
    };
    add(QStringLiteral("Şükrü Öğüt          "), "1250.75", 12, QDate(2023, 9, 4), true, QStringLiteral("İlk taksit ödendi"));
    add(QStringLiteral("Çiğdem Işıkgün"), "-300.5", 7, QDate(2022, 12, 31), false, QVariant());
    // Removed only after a further row has been added, so the gap lies between live rows and not
    // at the end.
    const int gone = add(QStringLiteral("Silinen Öğrenci"), "1", 1, QDate(2023, 1, 1), true, QVariant());
    add(QStringLiteral("Ayşe Ünal"), "0", 3, QDate(), true, QStringLiteral("ığüşöçİĞÜŞÖÇ"));
    rs.removeRow(gone);
    rs.defineOrder(QStringLiteral("no"), {QStringLiteral("no")});
    rs.setOrder(QStringLiteral("no"));
    return rs;
}

// Each test gets a directory of its own, deleted with the fixture, so the same file name can be
// used in several tests.
class Excel : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& n) { return dir.filePath(n); }
};

// Sheet row 0 holds the column names, so list position n stands in sheet row n + 1: Şükrü, last by
// "no", is in row 3. Dates come back as dd/MM/yyyy text and logicals as 1 or 0, and it is the
// append at the end that turns them into column values again.
TEST_F(Excel, Excel5WorkbookReadsBackWithTurkishTextNumbersAndColumnNames)
{
    ResultSet rs = list();
    QString err;
    const QString path = file(QStringLiteral("liste.xls"));
    ASSERT_TRUE(writeExcel5(rs, path, &err, QStringLiteral("Öğrenciler"))) << err.toStdString();
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 5);
    ASSERT_EQ(wb->sheetCount(), 1);
    const Sheet& s = wb->sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Öğrenciler"));
    ASSERT_EQ(s.rowCount(), 4);
    ASSERT_EQ(s.columnCount(), 6);
    for (int c = 0; c < 6; ++c) EXPECT_EQ(s.cell(0, c).toString(), rs.column(c).name);
    // In the list's order (by "no"), the removed row left out.
    EXPECT_EQ(s.cell(1, 0), QVariant(QStringLiteral("Ayşe Ünal")));
    EXPECT_EQ(s.cell(2, 0), QVariant(QStringLiteral("Çiğdem Işıkgün")));
    EXPECT_EQ(s.cell(3, 0), QVariant(QStringLiteral("Şükrü Öğüt")));   // trailing blanks dropped
    EXPECT_EQ(s.cell(1, 5), QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ")));
    EXPECT_FALSE(s.cell(2, 5).isValid());                                 // null stays empty
    EXPECT_DOUBLE_EQ(s.cell(3, 1).toDouble(), 1250.75);
    EXPECT_DOUBLE_EQ(s.cell(2, 1).toDouble(), -300.5);
    EXPECT_DOUBLE_EQ(s.cell(1, 1).toDouble(), 0);
    EXPECT_TRUE(s.cell(3, 1).metaType().id() == QMetaType::Double || s.cell(3, 1).metaType().id() == QMetaType::LongLong);
    EXPECT_EQ(s.text(3, 2), QStringLiteral("12"));
    EXPECT_EQ(s.cell(3, 3), QVariant(QStringLiteral("04/09/2023")));
    EXPECT_EQ(s.cell(3, 4).toInt(), 1);
    EXPECT_EQ(s.cell(2, 4).toInt(), 0);

    // Appended back into a table of the same columns, every value returns.
    ResultSet back(rs.columns());
    // The 1 is the zero-based sheet row to start from, which skips the headings. Starting at 0
    // would offer the column names as data.
    ASSERT_TRUE(appendFromSheet(back, s, 1, &err)) << err.toStdString();
    ASSERT_EQ(back.rowCount(), 3);
    for (int pos = 0; pos < 3; ++pos) {
        // The sheet follows the list's order while rs keeps its own row numbers, so the position
        // has to be mapped through rowAt before comparing.
        const int row = rs.rowAt(pos);
        for (int c : {0, 1, 2, 3, 4}) EXPECT_EQ(back.text(pos, c).trimmed(), rs.text(row, c).trimmed()) << pos << "," << c;
    }
    EXPECT_EQ(back.text(0, 5), QStringLiteral("ığüşöçİĞÜŞÖÇ"));
}

// The sheet's rows are heading, "12", "on iki", so the bad value sits in zero-based row 2, column
// 1, which the message calls B3. The row with "12" fits and comes first, yet the table must stay
// empty: an append takes all rows or none.
TEST_F(Excel, AppendRefusesAValueThatDoesNotFitItsColumnAndAppendsNothing)
{
    ResultSet src({ColumnDef::text(QStringLiteral("ad"), 10), ColumnDef::text(QStringLiteral("puan"), 10)});
    for (const char* p : {"12", "on iki"}) {
        const int r = src.appendRow();
        src.setValue(r, 0, QStringLiteral("Öğrenci"));
        src.setValue(r, 1, QString::fromLatin1(p));
    }
    const QString path = file(QStringLiteral("puan.xls"));
    ASSERT_TRUE(writeExcel5(src, path));
    auto wb = Workbook::open(path);
    ASSERT_TRUE(wb);
    ResultSet into({ColumnDef::text(QStringLiteral("ad"), 10), ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    QString err;
    EXPECT_FALSE(appendFromSheet(into, wb->sheet(0), 1, &err));
    EXPECT_EQ(err, QStringLiteral("Excel dosyasının B3 hücresindeki \"on iki\" değeri puan sütununa uymuyor."));
    EXPECT_EQ(into.rowCount(), 0);
}

// Each refusal is tried against a path that already holds a file, so the checks must come before
// the old contents are touched. The limits are probed one step past the edge: 16384 rows, 257
// columns, 256 characters.
TEST_F(Excel, WhatTheFormatCannotHoldIsRefusedAndNothingIsWritten)
{
    const QString path = file(QStringLiteral("eski.xls"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("eski");
    }
    auto unchanged = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "eski";
    };
    // The cells are computed on demand from the row number, so a list of any length needs no table
    // behind it.
    auto rowsOf = [](int n) {
        SheetSource s;
        s.columns = {QStringLiteral("no")};
        s.rows = n;
        s.cell = [](int row, int) { return QVariant(row); };
        return s;
    };
    QString err;
    for (Format f : {Format::Excel5, Format::Excel2}) {
        // kMaxRows counts the heading row as well. With 16384 data rows the sheet would need
        // 16385, so the message gives 16383 as the most a list may have.
        EXPECT_FALSE(writeSheet(rowsOf(kMaxRows), f, path, &err));
        EXPECT_TRUE(err.startsWith(QStringLiteral("Liste Excel"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("en çok 16383 satır"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("16384 satır var"))) << err.toStdString();
        EXPECT_TRUE(unchanged());
    }

    SheetSource wide;
    // The loop runs up to and including kMaxColumns, which gives 257 names, one more than fits.
    for (int c = 0; c <= kMaxColumns; ++c) wide.columns << QStringLiteral("s%1").arg(c);
    EXPECT_FALSE(writeSheet(wide, Format::Excel5, path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("en çok 256 sütun"))) << err.toStdString();

    ResultSet texts({ColumnDef::memo(QStringLiteral("not"))});
    const int r = texts.appendRow();
    texts.setValue(r, 0, QString(256, u'ş'));
    EXPECT_FALSE(writeExcel5(texts, path, &err));
    EXPECT_EQ(err, QStringLiteral("1. satırın not sütunundaki metni 256 karakter; Excel 5.0 hücresine en çok 255 karakter yazılabilir."));
    texts.setValue(r, 0, QStringLiteral("Ödev ✓ tamam"));
    EXPECT_FALSE(writeExcel2(texts, path, &err));
    EXPECT_EQ(err, QStringLiteral("1. satırın not sütunundaki metninde Türkçe kod sayfasında (1254) olmayan bir karakter var: \"✓\""));
    EXPECT_TRUE(unchanged());
    // The old file is the only one in the directory, so a refused write leaves no partial or
    // temporary file beside it either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("eski.xls")});

    // The largest list that fits is written whole, over the old file.
    ASSERT_TRUE(writeSheet(rowsOf(kMaxRows - 1), Format::Excel5, path, &err)) << err.toStdString();
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    // 16383 data rows and the heading fill the sheet exactly. The data counts from 0, so the last
    // sheet row, 16383, shows 16382.
    EXPECT_EQ(wb->sheet(0).rowCount(), kMaxRows);
    EXPECT_EQ(wb->sheet(0).text(kMaxRows - 1, 0), QStringLiteral("16382"));
}

// The records of a BIFF2 worksheet: id, then the record's bytes.
std::vector<std::pair<quint16, QByteArray>> records(const QByteArray& b)
{
    std::vector<std::pair<quint16, QByteArray>> out;
    qsizetype at = 0;
    // A record needs its 4 header bytes, so a shorter rest ends the walk. A record without a body,
    // such as EOF, still moves the position on by 4, so the loop ends for any input.
    while (at + 4 <= b.size()) {
        const quint16 id = qFromLittleEndian<quint16>(b.constData() + at);
        const quint16 len = qFromLittleEndian<quint16>(b.constData() + at + 2);
        out.emplace_back(id, b.mid(at + 4, len));
        at += 4 + len;
    }
    return out;
}

// Reads the raw records without using the program's reader, so an error made alike in writer and
// reader can't cancel itself out. Only after that is the file opened with Workbook and appended
// back.
TEST_F(Excel, Excel2WorksheetHoldsTheListInCodePage1254)
{
    ResultSet rs = list();
    const QString path = file(QStringLiteral("tum.xls"));
    QString err;
    ASSERT_TRUE(writeExcel2(rs, path, &err)) << err.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto recs = records(f.readAll());
    ASSERT_GE(recs.size(), 4u);
    EXPECT_EQ(recs.front().first, 0x0009);                                 // BOF
    EXPECT_EQ(qFromLittleEndian<quint16>(recs.front().second.constData() + 2), 0x0010);  // worksheet
    EXPECT_EQ(recs.back().first, 0x000A);                                  // EOF
    QStringDecoder cp1254("windows-1254");
    std::map<std::pair<int, int>, QVariant> cells;
    // Looks up with find because operator[] on the map would insert an empty entry for a missing
    // cell and spoil the count of cells taken below.
    auto at = [&](int row, int col) {
        auto it = cells.find(std::make_pair(row, col));
        return it == cells.end() ? QVariant() : it->second;
    };
    int codepage = 0;
    for (const auto& [id, data] : recs) {
        const char* d = data.constData();
        if (id == 0x0042) codepage = qFromLittleEndian<quint16>(d);
        if (id != 0x0003 && id != 0x0004 && id != 0x0005) continue;
        // In these BIFF2 cell records the row and column take 4 bytes and the cell attributes 3,
        // so the value begins at byte 7. A number is therefore 7 + 8 = 15 bytes long, and a label
        // has its length at byte 7 and its text from byte 8.
        const std::pair<int, int> pos{qFromLittleEndian<quint16>(d), qFromLittleEndian<quint16>(d + 2)};
        if (id == 0x0004) {
            const int len = quint8(data[7]);
            ASSERT_EQ(data.size(), 8 + len);
            cells[pos] = QString(cp1254.decode(data.mid(8, len)));
        } else if (id == 0x0003) {
            ASSERT_EQ(data.size(), 15);
            double v;
            // The number starts at an odd offset in the record, so its bytes are copied into a
            // double and not read through a cast pointer.
            std::memcpy(&v, d + 7, 8);
            cells[pos] = v;
        } else {
            cells[pos] = bool(data[7]);
        }
    }
    EXPECT_EQ(codepage, 1254);
    EXPECT_EQ(at(0, 0), QVariant(QStringLiteral("adisoyadi")));
    EXPECT_EQ(at(0, 5), QVariant(QStringLiteral("aciklama")));
    EXPECT_EQ(at(1, 0), QVariant(QStringLiteral("Ayşe Ünal")));
    EXPECT_EQ(at(1, 5), QVariant(QStringLiteral("ığüşöçİĞÜŞÖÇ")));
    EXPECT_EQ(at(3, 1), QVariant(1250.75));
    EXPECT_EQ(at(2, 1), QVariant(-300.5));
    EXPECT_EQ(at(3, 4), QVariant(true));
    EXPECT_EQ(cells.count(std::make_pair(2, 5)), 0u);                                     // null: no cell
    EXPECT_EQ(cells.count(std::make_pair(1, 3)), 0u);                                     // empty date: no cell
    // 6 headings and 3 rows of 6 cells make 24, less the null note and the empty date: 22. A
    // removed row that slipped through, or a blank written for a null, would change this number.
    EXPECT_EQ(cells.size(), 6u + 3u * 6u - 2u);
    // Readers look cells up in the first number format, font and cell style: all three are there.
    for (quint16 id : {quint16(0x001E), quint16(0x0031), quint16(0x0043)})
        EXPECT_TRUE(std::any_of(recs.begin(), recs.end(), [&](const auto& r) { return r.first == id; })) << id;

    // Read back by our own reader and appended into the list's columns, every value returns.
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 2);
    ASSERT_EQ(wb->sheetCount(), 1);
    // A BIFF2 file is a bare worksheet with no sheet list, so the expected name is that of the
    // file, tum.xls, without its ending.
    EXPECT_EQ(wb->sheet(0).name(), QStringLiteral("tum"));
    ResultSet back(rs.columns());
    ASSERT_TRUE(appendFromSheet(back, wb->sheet(0), 1, &err)) << err.toStdString();
    ASSERT_EQ(back.rowCount(), 3);
    for (int pos = 0; pos < 3; ++pos)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(back.text(pos, c).trimmed(), rs.text(rs.rowAt(pos), c).trimmed()) << pos << "," << c;
}

TEST_F(Excel, ReadsAnExcel97WorkbookWithSharedStrings)
{
    QString err;
    auto wb = Workbook::open(QStringLiteral(KURUM_FIXTURES "/sheet/biff8_ogrenciler.xls"), &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 8);
    ASSERT_EQ(wb->sheetCount(), 2);
    const Sheet* s = wb->sheet(QStringLiteral("ÖĞRENCİLER"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text(0, 0), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(s->text(1, 0), QStringLiteral("Gülşen Çakır"));
    EXPECT_EQ(s->text(1, 1), QStringLiteral("1234"));
    EXPECT_DOUBLE_EQ(s->cell(2, 1).toDouble(), 98.25);
    EXPECT_EQ(wb->sheet(1).name(), QStringLiteral("Boş"));
    EXPECT_EQ(wb->sheet(1).rowCount(), 0);

    EXPECT_FALSE(Workbook::open(file(QStringLiteral("yok.xls")), &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Excel dosyası açılamadı"))) << err.toStdString();
    QFile text(file(QStringLiteral("metin.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("ad;soyad\n");
    // Closing writes the buffered bytes out; until then the reader could find the file still
    // empty.
    text.close();
    EXPECT_FALSE(Workbook::open(text.fileName(), &err));
    EXPECT_TRUE(err.contains(QStringLiteral(".xls"))) << err.toStdString();
}

// Little-endian pieces of records.
QByteArray u8s(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes) b.append(char(v));
    return b;
}
// Keeps only the low 16 bits, low byte first: 1200 is 0x04B0 and becomes B0 04. Larger or negative
// values are cut without notice, so the caller must stay in range.
QByteArray le16(int v) { return u8s({v & 0xFF, (v >> 8) & 0xFF}); }
// Low half first, so 0x00020003 becomes 03 00 02 00.
QByteArray le32(quint32 v) { return le16(int(v & 0xFFFF)) + le16(int(v >> 16)); }
QByteArray le64(double d)
{
    // Copies the bit pattern, not the value: 0.5 has the bits 0x3FE0000000000000. A conversion to
    // an integer would give 0.
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    return le32(quint32(bits)) + le32(quint32(bits >> 32));
}
QByteArray wide(const QString& s)
{
    QByteArray b;
    // Goes by UTF-16 units, so the result has exactly 2 * s.size() bytes. The lengths and offsets
    // computed below rely on that.
    for (QChar c : s) b += le16(c.unicode());
    return b;
}
// A BIFF8 string with a 16-bit count, in one byte a character or two.
QByteArray str8(const QString& s, bool twoBytes)
{
    // The count is in characters, not bytes: "Şube" written wide has count 4 and 8 bytes of text.
    // The one-byte form is only fit for Latin-1 text; "ş" isn't part of it and must be written
    // wide.
    return le16(int(s.size())) + u8s({twoBytes ? 1 : 0}) + (twoBytes ? wide(s) : s.toLatin1());
}
// The 6 bytes that open a BIFF5 or BIFF8 cell record. The third number is an index into the book's
// XF records, and through its number format it decides whether a number is read as a date, a time
// or a plain number.
QByteArray cellAt(int row, int col, int xf) { return le16(row) + le16(col) + le16(xf); }

// A BIFF stream written record by record.
struct Biff {
    QByteArray b;
    Biff& rec(int id, const QByteArray& body)
    {
        // The length always comes from the body, so a record framed here is sound on the outside,
        // and a test that wants a false count has to put it inside the body. Returning *this lets
        // records be chained in file order.
        b += le16(id) + le16(int(body.size())) + body;
        return *this;
    }
    qsizetype size() const { return b.size(); }
};

// The type tells what the substream holds: 0x0005 the workbook's globals, 0x0010 a worksheet,
// 0x0020 a chart. The body has 16 bytes, 8 more than the BIFF5 form built further down.
QByteArray bof8(int type) { return le16(0x0600) + le16(type) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6); }

// An OLE2 file of 512-byte sectors holding one stream: the allocation table in sector 0, the
// directory in sector 1, the stream (padded to 4096 bytes, out of the small-block area) after.
QByteArray ole(const QString& name, QByteArray stream)
{
    // The header sets 4096 bytes as the limit below which a stream lives in the small-block area.
    // No such area is built here, so a shorter stream must be filled up; the next line then rounds
    // to whole sectors.
    if (stream.size() < 4096) stream.append(QByteArray(4096 - stream.size(), '\0'));
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const int sectors = int(stream.size() / 512);
    // One 512-byte table sector has 128 entries of 4 bytes. Two of them go to the table itself and
    // the directory, which leaves 126 sectors, or 64512 bytes, for the stream.
    Q_ASSERT(sectors <= 126);
    // The fields are positional, so their order and widths must stay as they are. Among them are
    // the sector size as a power of two (2^9 = 512), one table sector, the directory's start in
    // sector 1 and the 4096 limit. The last le32(0) opens the list of table sectors and names
    // sector 0; the loop after it fills the rest of the list with the mark for unused.
    QByteArray header = u8s({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}) + QByteArray(16, '\0') + le16(0x3E) +
                        le16(3) + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(1) +
                        le32(1) + le32(0) + le32(4096) + le32(0xFFFFFFFE) + le32(0) + le32(0xFFFFFFFE) + le32(0) + le32(0);
    while (header.size() < 512) header += le32(0xFFFFFFFF);
    // Entry 0 marks the table's own sector and entry 1 ends the directory's one-sector chain.
    QByteArray fat = le32(0xFFFFFFFD) + le32(0xFFFFFFFE);
    // Stream sector i lies in file sector i + 2, so its entry names i + 3. For 8 sectors, entries
    // 2 to 8 hold 3 to 9 and entry 9 holds the end mark.
    for (int i = 0; i < sectors; ++i) fat += le32(i + 1 < sectors ? quint32(i + 3) : 0xFFFFFFFE);
    while (fat.size() < 512) fat += le32(0xFFFFFFFF);
    // Builds one directory entry of exactly 128 bytes. The name field is 64 bytes including its
    // closing zero, so a name can have at most 31 characters.
    auto entry = [](const QString& n, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = wide(n) + le16(0);
        e.append(QByteArray(64 - e.size(), '\0'));
        // The name's length is given in bytes and counts the closing zero: "Workbook" gives (8 +
        // 1) * 2 = 18.
        e += le16(int(n.size() + 1) * 2) + u8s({type, 1}) + le32(0xFFFFFFFF) + le32(0xFFFFFFFF) + le32(child) +
             QByteArray(36, '\0') + le32(start) + le32(size) + le32(0);
        return e;
    };
    // The root's child is entry 1, the stream, which starts in sector 2. The size stored is the
    // padded one, so the zero bytes after the last record belong to the stream as the reader sees
    // it.
    QByteArray dir = entry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                     entry(name, 2, 0xFFFFFFFF, 2, quint32(stream.size()));
    dir.append(QByteArray(512 - dir.size(), '\0'));
    return header + fat + dir + stream;
}

// A workbook of one worksheet and one chart sheet, Excel 97 style, with the shared strings
// split over CONTINUE records: inside a character array (the flag byte switching from one
// byte a character to two and back) and inside a rich-text run list.
QByteArray biff8Book(const std::function<void(Biff&)>& cells, bool dates1904 = false)
{
    // The second count, 6, is the number of texts in the table and the figure an index error
    // reports. The texts are, from index 0: Ad, Gülşen, Öğrenci, Not, the empty one, İzmir. The
    // cells refer to them by these numbers, so their order must not change.
    QByteArray sst = le32(7) + le32(6);
    sst += str8(QStringLiteral("Ad"), false);
    sst += le16(6) + u8s({0}) + QByteArray("G\xFCl");  // "Gülşen": "Gül" here, "şen" continues
    // When a break falls inside a text's characters, the next record opens with a fresh flag byte,
    // here 1 for two bytes a character. The count of 6 given before the break still covers both
    // parts.
    QByteArray cont1 = u8s({1}) + wide(QStringLiteral("şen"));
    // 0x09 joins 0x08, rich text, with 0x01, two bytes a character. The run count stands before
    // the characters and the runs themselves after them.
    cont1 += le16(7) + u8s({0x09}) + le16(2) + wide(QStringLiteral("Öğrenci")) + le32(0x00010000);  // rich: 2 runs
    // The break here falls between two runs and not inside characters, so this record starts
    // without a flag byte. A reader that expected one would be a byte off for every text that
    // follows.
    QByteArray cont2 = le32(0x00020003);                                                          // the second run
    // 0x04 announces a phonetic block whose size, 6, stands before the characters. Its filler
    // bytes must be skipped, or the next text's count would be read from them.
    cont2 += le16(3) + u8s({0x04}) + le32(6) + QByteArray("Not") + QByteArray(6, '\x7F');          // phonetic block
    cont2 += le16(0) + u8s({0});                                                                  // an empty text
    cont2 += le16(5) + u8s({1}) + wide(QStringLiteral("İz"));                                      // "İzmir"
    // Back to one byte a character, for the last 3 of the 5 characters of "İzmir".
    QByteArray cont3 = u8s({0}) + QByteArray("mir");

    Biff sheet;
    sheet.rec(0x0809, bof8(0x0010));
    // Declares rows 0 to 6, while the sample cells fill only rows 0 to 5. The test expects 6 rows,
    // so the count has to come from the cells and not from this record.
    sheet.rec(0x0200, le32(0) + le32(7) + le16(0) + le16(5) + le16(0));
    cells(sheet);
    // The chart brings its own BOF and EOF inside the sheet. The reader has to keep track of the
    // nesting: its EOF is not the end of the sheet, and its cell at row 9, column 9 would
    // otherwise stretch the sheet to 10 rows.
    sheet.rec(0x0809, bof8(0x0020)).rec(0x0203, cellAt(9, 9, 0) + le64(7)).rec(0x000A, {});  // an embedded chart
    sheet.rec(0x000A, {});
    Biff chart;
    chart.rec(0x0809, bof8(0x0020)).rec(0x000A, {});

    Biff g;
    g.rec(0x0809, bof8(0x0005));
    g.rec(0x0042, le16(1200));
    if (dates1904) g.rec(0x0022, le16(1));
    g.rec(0x041E, le16(164) + str8(QStringLiteral("dd/mm/yyyy hh:mm"), false));
    // The quoted word and the "d" in [Red] are letters a careless search for date codes could trip
    // over. A cell in this format must still be read as a number.
    g.rec(0x041E, le16(165) + str8(QStringLiteral("0.0\" gün\";[Red]-0.0"), true));
    // The position in this list is the style index that cells use: 0 general, 1 the built-in date
    // format 14, 2 the custom date with time, 3 the built-in time format 21, 4 the format with the
    // quoted word. New formats belong at the end.
    for (int format : {0, 14, 164, 21, 165}) g.rec(0x00E0, le16(0) + le16(format) + QByteArray(16, '\0'));
    auto bound = [](qsizetype at, int type, const QString& n) {
        return le32(quint32(at)) + u8s({0, type, int(n.size()), 1}) + wide(n);
    };
    const QString sheetName = QStringLiteral("Sınav"), chartName = QStringLiteral("Grafik");
    // Each sheet entry stores the absolute position of its sheet, so the size of the globals must
    // be known before they are complete. A sheet entry takes 4 header bytes, 8 fixed bytes and 2
    // for each character of the name; the final 4 are the EOF record. Any record added after this
    // point must be counted here too, or the assertion below fails.
    const qsizetype globalsSize = g.size() + (4 + 8 + 2 * sheetName.size()) + (4 + 8 + 2 * chartName.size()) + 4 +
                                  sst.size() + 4 + cont1.size() + 4 + cont2.size() + 4 + cont3.size() + 4;
    g.rec(0x0085, bound(globalsSize, 0, sheetName));
    g.rec(0x0085, bound(globalsSize + sheet.size(), 2, chartName));
    g.rec(0x00FC, sst).rec(0x003C, cont1).rec(0x003C, cont2).rec(0x003C, cont3);
    g.rec(0x000A, {});
    Q_ASSERT(g.size() == globalsSize);
    // The order must match the offsets stored above: the worksheet directly after the globals,
    // then the chart.
    return ole(QStringLiteral("Workbook"), g.b + sheet.b + chart.b);
}

// One row for each group of cell forms, matching the table of expected values in the test that
// uses it. Row 1 refers to the empty shared text, which must be read as no value.
void sampleCells(Biff& s)
{
    for (int c = 0; c < 3; ++c) s.rec(0x00FD, cellAt(0, c, 0) + le32(quint32(c == 0 ? 0 : c + 1)));  // Ad, Öğrenci, Not
    s.rec(0x00FD, cellAt(1, 0, 0) + le32(1)).rec(0x00FD, cellAt(1, 1, 0) + le32(4)).rec(0x00FD, cellAt(1, 2, 0) + le32(5));
    // A multiple-number record: row, first column, pairs of style and packed number, last column.
    // In the packed form bit 1 marks an integer and bit 0 a division by 100, so 12345 << 2 | 3 is
    // 123.45. With both bits clear the value is the top half of a double, and 0x3FE00000 gives
    // 0.5. The fourth number, 45173, has style 1 and so becomes 4 September 2023.
    s.rec(0x00BD, le16(2) + le16(0) + le16(0) + le32(1234 << 2 | 2) + le16(0) + le32(12345 << 2 | 3) + le16(0) +
                      le32(0x3FE00000) + le16(1) + le32(45173 << 2 | 2) + le16(3));
    const QByteArray tail = le16(0) + le32(0) + le16(0);  // flags, cache, no tokens
    // A formula's 8 result bytes are a double unless the last two are 0xFF. Then the first byte
    // names the kind: 0 a text, held by the 0x0207 record that must follow directly, 1 a logical,
    // 2 an error, 3 an empty text. For kinds 1 and 2 the third byte is the value, here true and
    // #DIV/0!.
    s.rec(0x0006, cellAt(3, 0, 0) + u8s({0, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + tail);
    s.rec(0x0207, str8(QStringLiteral("başarılı"), true));
    s.rec(0x0006, cellAt(3, 1, 0) + u8s({1, 0, 1, 0, 0, 0, 0xFF, 0xFF}) + tail);
    s.rec(0x0006, cellAt(3, 2, 0) + u8s({2, 0, 0x07, 0, 0, 0, 0xFF, 0xFF}) + tail);
    s.rec(0x0006, cellAt(3, 3, 0) + u8s({3, 0, 0, 0, 0, 0, 0xFF, 0xFF}) + tail);
    // The whole part is the day and the fraction the time: 0.354166... of 24 hours is 8.5, so
    // 08:30.
    s.rec(0x0006, cellAt(3, 4, 2) + le64(45173.354166666664) + tail);
    // No whole part and a time format: 0.58715... of 86400 seconds is 50730, which is 14:05:30.
    s.rec(0x0203, cellAt(4, 0, 3) + le64(0.5871527777777779));
    s.rec(0x0203, cellAt(4, 1, 4) + le64(3.5));
    s.rec(0x0203, cellAt(4, 2, 0) + le64(1e300));
    // The second byte tells a logical (0) from an error code (1), so 0 is false here and 0x2A is
    // #N/A.
    s.rec(0x0205, cellAt(5, 0, 0) + u8s({0, 0})).rec(0x0205, cellAt(5, 1, 0) + u8s({0x2A, 1}));
    s.rec(0x0204, cellAt(5, 2, 0) + str8(QStringLiteral("Şube"), true));
    // The formatting run after the characters must be passed over and not end up in the text.
    s.rec(0x00D6, cellAt(5, 3, 0) + str8(QStringLiteral("Kısa"), true) + le16(1) + le32(0));
}

// Reads the built workbook back, appends parts of it to text and number columns, and then repeats
// the reading with the 1904 flag set.
TEST_F(Excel, ReadsEveryKindOfCellOfAnExcel97Workbook)
{
    const QString path = file(QStringLiteral("kitap.xls"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(biff8Book(sampleCells));
    }
    QString err;
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 8);
    ASSERT_EQ(wb->sheetCount(), 1);  // the chart sheet is no table
    const Sheet& s = wb->sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Sınav"));
    EXPECT_EQ(s.rowCount(), 6);       // the embedded chart's cell is not the sheet's
    EXPECT_EQ(s.columnCount(), 5);
    const std::vector<std::tuple<int, int, QVariant>> expected = {
        {0, 0, QStringLiteral("Ad")}, {0, 1, QStringLiteral("Öğrenci")}, {0, 2, QStringLiteral("Not")},
        {1, 0, QStringLiteral("Gülşen")}, {1, 1, QVariant()}, {1, 2, QStringLiteral("İzmir")},
        {2, 0, qlonglong(1234)}, {2, 1, 123.45}, {2, 2, 0.5}, {2, 3, QDate(2023, 9, 4)},
        {3, 0, QStringLiteral("başarılı")}, {3, 1, true}, {3, 2, QStringLiteral("#DIV/0!")}, {3, 3, QVariant()},
        {3, 4, QDateTime(QDate(2023, 9, 4), QTime(8, 30))},
        {4, 0, QTime(14, 5, 30)}, {4, 1, 3.5}, {4, 2, 1e300},
        {5, 0, false}, {5, 1, QStringLiteral("#N/A")}, {5, 2, QStringLiteral("Şube")}, {5, 3, QStringLiteral("Kısa")},
    };
    for (const auto& [row, col, value] : expected) {
        EXPECT_EQ(s.cell(row, col), value) << row << "," << col;
        // Comparing QVariants converts between number types, so a double 1234 would equal the
        // integer. Checking the type as well pins down which one the reader gives.
        EXPECT_EQ(s.cell(row, col).metaType(), value.metaType()) << row << "," << col;
    }

    // Into text columns dates, dates with a time and times come as the program's texts; a number
    // beyond what a numeric column holds is refused, not wrapped.
    ResultSet texts({ColumnDef::text(QStringLiteral("a"), 20), ColumnDef::text(QStringLiteral("b"), 20),
                     ColumnDef::text(QStringLiteral("c"), 20), ColumnDef::text(QStringLiteral("d"), 20),
                     ColumnDef::text(QStringLiteral("e"), 20)});
    // Starts at sheet row 2, so table row 0 is sheet row 2 and the four rows up to row 5 are
    // taken.
    ASSERT_TRUE(appendFromSheet(texts, s, 2, &err)) << err.toStdString();
    ASSERT_EQ(texts.rowCount(), 4);
    EXPECT_EQ(texts.text(0, 3), QStringLiteral("04/09/2023"));
    EXPECT_EQ(texts.text(1, 4), QStringLiteral("04/09/2023 08:30:00"));
    EXPECT_EQ(texts.text(2, 0), QStringLiteral("14:05:30"));
    EXPECT_EQ(texts.text(2, 2), QStringLiteral("1e+300"));
    ResultSet numbers({ColumnDef::text(QStringLiteral("a"), 18), ColumnDef::numeric(QStringLiteral("b"), 18, 4),
                       ColumnDef::numeric(QStringLiteral("puan"), 18, 4)});
    // Sheet row 4 holds a time, 3.5 and 1e300. The first two fit their columns, so the refusal can
    // only come from the third cell, C5.
    EXPECT_FALSE(appendFromSheet(numbers, s, 4, &err));
    EXPECT_EQ(err, QStringLiteral("Excel dosyasının C5 hücresindeki \"1e+300\" değeri puan sütununa uymuyor."));
    EXPECT_EQ(numbers.rowCount(), 0);

    // A workbook of the 1904 date system counts its days from 1 January 1904.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(biff8Book(sampleCells, true));
    }
    wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    // The stored number is still 45173; the later starting day alone moves the date, by 1462 days.
    EXPECT_EQ(wb->sheet(0).cell(2, 3), QVariant(QDate(2023, 9, 4).addDays(1462)));
    EXPECT_EQ(wb->sheet(0).cell(4, 0), QVariant(QTime(14, 5, 30)));  // a time has no day to move
}

// The error text of a formula may go into a text column but not into a numeric one. In the second
// append C2, 197.5, fits and C3, #DIV/0!, does not, so the whole append is refused.
TEST_F(Excel, ReadsALibreOfficeWorkbookWithFormulasDatesAndAnEmptyText)
{
    QString err;
    auto wb = Workbook::open(QStringLiteral(KURUM_FIXTURES "/sheet/libreoffice_formuller.xls"), &err);
    ASSERT_TRUE(wb) << err.toStdString();
    ASSERT_EQ(wb->sheetCount(), 1);
    const Sheet& s = wb->sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Öğrenciler"));
    ResultSet rs({ColumnDef::text(QStringLiteral("ad"), 30), ColumnDef::numeric(QStringLiteral("puan"), 8, 2),
                  ColumnDef::text(QStringLiteral("toplam"), 10), ColumnDef::text(QStringLiteral("sonuc"), 10),
                  ColumnDef::logical(QStringLiteral("gecti")), ColumnDef::text(QStringLiteral("not"), 20),
                  ColumnDef::date(QStringLiteral("kayit")), ColumnDef::text(QStringLiteral("giris"), 20),
                  ColumnDef::text(QStringLiteral("saat"), 10)});
    ASSERT_TRUE(appendFromSheet(rs, s, 1, &err)) << err.toStdString();
    ASSERT_EQ(rs.rowCount(), 2);
    // The empty entries at 3 and 4 hold their places so that the index equals the column. The loop
    // below leaves those two out, and column 4 is checked as a logical.
    const QStringList first = {QStringLiteral("Gülşen Çakır"), QStringLiteral("98.25"), QStringLiteral("197.5"), {}, {},
                               {}, QStringLiteral("04/09/2023"), QStringLiteral("04/09/2023 08:30:00"), QStringLiteral("14:05:30")};
    for (int c : {0, 1, 2, 5, 6, 7, 8}) EXPECT_EQ(rs.text(0, c).trimmed(), first[c]) << c;
    EXPECT_EQ(rs.value(0, 4), QVariant(true));       // a formula's logical result
    EXPECT_EQ(rs.text(0, 5).trimmed(), QString());     // the empty text cell
    EXPECT_EQ(rs.text(1, 2), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(rs.text(1, 3).trimmed(), QString());     // a formula giving an empty text
    EXPECT_EQ(rs.value(1, 4), QVariant(false));
    EXPECT_EQ(rs.text(1, 5), QStringLiteral("ığüşöçİĞÜŞÖÇ"));
    EXPECT_EQ(rs.value(1, 6), QVariant(QDate(1999, 12, 31)));

    ResultSet numbers({ColumnDef::text(QStringLiteral("ad"), 30), ColumnDef::numeric(QStringLiteral("puan"), 8, 2),
                       ColumnDef::numeric(QStringLiteral("toplam"), 8, 2)});
    EXPECT_FALSE(appendFromSheet(numbers, s, 1, &err));
    EXPECT_EQ(err, QStringLiteral("Excel dosyasının C3 hücresindeki \"#DIV/0!\" değeri toplam sütununa uymuyor."));
}

// The texts are always encoded as windows-1251; the parameter changes only the number the file
// declares. With 1251 they decode, and with 1234 the same bytes must be refused and not decoded by
// a guess.
TEST_F(Excel, AnExcel5WorkbookDecodesItsTextsByItsCodePage)
{
    auto book = [](int codepage) {
        auto bof5 = [](int type) { return le16(0x0500) + le16(type) + le16(0x0DBB) + le16(0x07CC); };
        QStringEncoder cp1251("windows-1251");
        const QByteArray name = cp1251.encode(QStringLiteral("Лист"));
        const QByteArray text = cp1251.encode(QStringLiteral("Жук"));
        Biff sheet;
        // A BIFF5 label has a 16-bit length and then the code page's bytes, without the flag byte
        // of BIFF8.
        sheet.rec(0x0809, bof5(0x0010)).rec(0x0204, cellAt(0, 0, 0) + le16(int(text.size())) + text);
        sheet.rec(0x027E, cellAt(1, 0, 0) + le32(7 << 2 | 2)).rec(0x000A, {});
        Biff g;
        g.rec(0x0809, bof5(0x0005)).rec(0x0042, le16(codepage)).rec(0x00E0, QByteArray(16, '\0'));
        // The sheet starts after the globals so far, its own entry (4 header bytes, 7 fixed bytes,
        // the name) and the 4-byte EOF: 38 + 4 + 7 + 4 + 4 = 57. Records added to the globals
        // after this line must be included.
        const qsizetype at = g.size() + 4 + 7 + name.size() + 4;
        g.rec(0x0085, le32(quint32(at)) + u8s({0, 0, int(name.size())}) + name).rec(0x000A, {});
        return ole(QStringLiteral("Book"), g.b + sheet.b);
    };
    const QString path = file(QStringLiteral("eski.xls"));
    // True only if every byte was taken. The file closes when the lambda returns, before the
    // reader opens it.
    auto write = [&](const QByteArray& b) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
    };
    ASSERT_TRUE(write(book(1251)));
    QString err;
    auto wb = Workbook::open(path, &err);
    ASSERT_TRUE(wb) << err.toStdString();
    EXPECT_EQ(wb->biffVersion(), 5);
    EXPECT_EQ(wb->sheet(0).name(), QStringLiteral("Лист"));
    EXPECT_EQ(wb->sheet(0).cell(0, 0), QVariant(QStringLiteral("Жук")));
    EXPECT_EQ(wb->sheet(0).cell(1, 0), QVariant(qlonglong(7)));
    ASSERT_TRUE(write(book(1234)));
    EXPECT_FALSE(Workbook::open(path, &err));
    EXPECT_TRUE(err.endsWith(QStringLiteral("(dosyanın kod sayfası (1234) desteklenmiyor)"))) << err.toStdString();
}

// Every file of the folder of broken workbooks is refused with its reason.
TEST_F(Excel, BrokenWorkbooksAreRefusedWithTheirReason)
{
    // Keyed by file name, with the part of the message that tells this fault from the others. A
    // file put into the folder needs an entry here.
    const std::map<QString, QString> reasons = {
        {QStringLiteral("biff2_column_300.xls"), QStringLiteral("2. satırın 301. sütunu Excel'in 256 sütun sınırının dışında")},
        {QStringLiteral("biff2_label_length.xls"), QStringLiteral("dosya bozuk: 60 konumundaki 0x0004 kaydı 28672 bayt bildiriyor")},
        {QStringLiteral("biff2_nan.xls"), QStringLiteral("dosya bozuk: B2 hücresindeki sayı geçersiz")},
        {QStringLiteral("biff2_no_eof.xls"), QStringLiteral("dosya bozuk: \"biff2_no_eof\" sayfası yarıda kesilmiş")},
        {QStringLiteral("biff2_truncated_record.xls"), QStringLiteral("kaydı 13 bayt bildiriyor, dosyada 3 bayt kalmış")},
        {QStringLiteral("boundsheet_offset.xls"), QStringLiteral("dosya bozuk: 1. sayfanın konumu (2147483632) dosyanın dışında")},
        {QStringLiteral("dimensions_rows.xls"), QStringLiteral("sayfa 1000000 satır bildiriyor; Excel dosyası en çok 65536 satır tutar")},
        {QStringLiteral("encrypted.xls"), QStringLiteral("dosya parola ile şifrelenmiş")},
        {QStringLiteral("labelsst_index.xls"), QStringLiteral("dosya bozuk: D1 hücresi 501. paylaşılan metni gösteriyor, tabloda 13 metin var")},
        {QStringLiteral("not_a_workbook.xls"), QStringLiteral("Excel 5.0-2003 (.xls) dosyası değil")},
        {QStringLiteral("record_length_lies.xls"), QStringLiteral("0x00FD kaydı 65520 bayt bildiriyor")},
        {QStringLiteral("sst_count_huge.xls"), QStringLiteral("paylaşılan metin tablosu 2147483647 metin bildiriyor")},
        {QStringLiteral("sst_count_lies.xls"), QStringLiteral("dosya bozuk: 0x00FC kaydı bildirdiği bilgiden kısa")},
        {QStringLiteral("stream_size_huge.xls"), QStringLiteral("dosyada çalışma kitabı yok")},
        {QStringLiteral("truncated_container.xls"), QStringLiteral("dosya bozuk: OLE2 kabı okunamadı")},
    };
    const QDir folder(QStringLiteral(KURUM_FIXTURES "/sheet/broken"));
    const QStringList files = folder.entryList(QDir::Files);
    // Together with the lookup in the loop this ties folder and table both ways: a file without a
    // reason fails there, a reason without its file fails here.
    EXPECT_EQ(files.size(), qsizetype(reasons.size()));
    for (const QString& name : files) {
        QString err;
        EXPECT_FALSE(Workbook::open(folder.filePath(name), &err)) << name.toStdString();
        ASSERT_TRUE(reasons.count(name)) << name.toStdString() << ": " << err.toStdString();
        EXPECT_TRUE(err.startsWith(QStringLiteral("Excel dosyası açılamadı: ") + folder.filePath(name))) << err.toStdString();
        EXPECT_TRUE(err.contains(reasons.at(name))) << name.toStdString() << ": " << err.toStdString();
    }
}

// Counts that lie inside an otherwise sound workbook, and a file beyond the size the reader takes.
TEST_F(Excel, LyingCountsAndOversizedFilesAreRefusedBeforeAnythingIsRead)
{
    // Each case writes one record whose framing is right and whose contents contradict themselves
    // or a limit. The second leaves 2 surplus bytes, so its pairs don't come out in whole sixes.
    // The fifth uses index 4294967295, which the message reports counted from 1 as 4294967296;
    // that number no longer fits 32 bits and would wrap to 0.
    const std::vector<std::pair<std::function<void(Biff&)>, QString>> cases = {
        {[](Biff& s) { s.rec(0x00BD, le16(0) + le16(0) + le16(0) + le32(2) + le16(9)); },
         QStringLiteral("1. satırın çoklu sayı kaydı 10 sütun bildiriyor, 1 sayı tutuyor")},
        {[](Biff& s) { s.rec(0x00BD, le16(0) + le16(250) + le16(0) + le32(2) + le16(0) + le32(2) + le16(251) + le16(0)); },
         QStringLiteral("çoklu sayı kaydının uzunluğu yanlış")},
        {[](Biff& s) { s.rec(0x0203, cellAt(0, 256, 0) + le64(1)); },
         QStringLiteral("1. satırın 257. sütunu Excel'in 256 sütun sınırının dışında")},
        {[](Biff& s) { s.rec(0x0204, cellAt(0, 0, 0) + le16(200) + u8s({0}) + "abc"); },
         QStringLiteral("0x0204 kaydı bildirdiği bilgiden kısa")},
        {[](Biff& s) { s.rec(0x00FD, cellAt(0, 0, 0) + le32(0xFFFFFFFF)); },
         QStringLiteral("A1 hücresi 4294967296. paylaşılan metni gösteriyor, tabloda 6 metin var")},
        {[](Biff& s) { s.rec(0x0200, le32(0) + le32(65537) + le16(0) + le16(1) + le16(0)); },
         QStringLiteral("sayfa 65537 satır bildiriyor")},
        {[](Biff& s) { s.rec(0x0200, le32(0) + le32(1) + le16(0) + le16(257) + le16(0)); },
         QStringLiteral("sayfa 257 sütun bildiriyor")},
    };
    const QString path = file(QStringLiteral("yalan.xls"));
    for (const auto& [cells, reason] : cases) {
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(biff8Book(cells));
        }
        QString err;
        EXPECT_FALSE(Workbook::open(path, &err)) << reason.toStdString();
        EXPECT_TRUE(err.contains(reason)) << err.toStdString();
    }

    QFile big(path);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(big.write(biff8Book(sampleCells)) > 0);
    // The file starts as the sound sample and is then stretched to one byte over the limit, so its
    // size is the only ground for refusing it.
    ASSERT_TRUE(big.resize(kMaxReadBytes + 1));
    big.close();
    QString err;
    EXPECT_FALSE(Workbook::open(path, &err));
    EXPECT_TRUE(err.endsWith(QStringLiteral("(dosya 64 MB'tan büyük)"))) << err.toStdString();
}

}  // namespace
