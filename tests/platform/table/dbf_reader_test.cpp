/*
 * Builds small dBase tables with DbfWriter, reads them back through readDbf (from a folder) or
 * parseDbf (from bytes), and compares the cells of the resulting set with what was written. The
 * cases cover the memo layouts, the field kinds, the code-page marks and damaged input. A refused
 * table gives no set and a message in the error argument, so a failing case looks at both. Damage
 * is made by overwriting single bytes of a good table, which ties those offsets to the field list
 * in everyKind.
 */
#include "platform/table/dbf_reader.h"

#include "support/dbf_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::parseDbf;
using platform::readDbf;
using testing_support::DbfWriter;
using testing_support::MemoLayout;

namespace {

// The order of the fields matters. Each row() call lists its cells in this order, and the byte
// offsets patched in RefusesBrokenFilesWithAMessage count on six fields, with the date fourth and
// the memo last.
QList<testing_support::DbfField> everyKind()
{
    return {{QStringLiteral("ADISOYADI"), 'C', 30},
            {QStringLiteral("miktar"), 'N', 10, 2},
            {QStringLiteral("Oran"), 'F', 6, 1},
            {QStringLiteral("TARIH"), 'D', 8},
            {QStringLiteral("KAYITLI"), 'L', 1},
            {QStringLiteral("ACIKLAMA"), 'M', 10}};
}

}  // namespace

class DbfLayouts : public ::testing::TestWithParam<MemoLayout> {};

TEST_P(DbfLayouts, ReadsEveryKindWithMemoAndDeletedRows)
{
    DbfWriter w(everyKind(), GetParam());
    // The second row is written as deleted by the trailing true. The third holds the blank forms
    // that have to read as null: an empty number, a date of eight spaces and a logical of "?".
    w.row({QStringLiteral("Şükrü Çağlayan"), QStringLiteral("1250.75"), QStringLiteral("-3.5"), QStringLiteral("20230915"),
           QStringLiteral("T"), QStringLiteral("İlk görüşme: öğrenci çalışkan.")})
        .row({QStringLiteral("SİLİNMİŞ"), QStringLiteral("1"), QString(), QString(), QStringLiteral("F"), QString()}, true)
        .row({QStringLiteral("Ayşe"), QString(), QString(), QStringLiteral("        "), QStringLiteral("?"),
              QString(600, QChar(u'ı'))});
    QTemporaryDir dir;
    ASSERT_TRUE(w.save(dir.path(), QStringLiteral("OGRENCI")));

    QString error;
    // The table was saved as OGRENCI but is asked for in lower case and without an extension, so
    // finding the file is tested here too.
    auto rs = readDbf(dir.filePath(QStringLiteral("ogrenci")), &error);
    ASSERT_TRUE(rs) << error.toStdString();
    // A deleted row keeps its place: rowCount gives 3 with it and count gives 2 without it, and
    // Ayşe stays at row 2.
    ASSERT_EQ(rs->rowCount(), 3);
    EXPECT_EQ(rs->count(), 2);
    EXPECT_TRUE(rs->isRemoved(1));
    const int name = rs->columnIndex(u"adisoyadi"), amount = rs->columnIndex(u"MIKTAR"), rate = rs->columnIndex(u"oran"),
              date = rs->columnIndex(u"tarih"), flag = rs->columnIndex(u"kayitli"), note = rs->columnIndex(u"aciklama");
    // columnIndex gives a negative number for an unknown name, so one check of the smallest index
    // covers the six before they are used. The names are asked for in another case than the table
    // has.
    ASSERT_GE(std::min({name, amount, rate, date, flag, note}), 0);
    EXPECT_EQ(rs->text(0, name), QStringLiteral("Şükrü Çağlayan"));
    EXPECT_EQ(rs->number(0, amount), platform::Decimal::parse(u"1250.75"));
    EXPECT_EQ(rs->number(0, rate), platform::Decimal::parse(u"-3.5"));
    EXPECT_EQ(rs->date(0, date), QDate(2023, 9, 15));
    EXPECT_TRUE(rs->logical(0, flag));
    EXPECT_EQ(rs->text(0, note), QStringLiteral("İlk görüşme: öğrenci çalışkan."));
    EXPECT_EQ(rs->text(1, name), QStringLiteral("SİLİNMİŞ"));
    EXPECT_TRUE(rs->isNull(2, amount));
    EXPECT_TRUE(rs->isNull(2, date));
    EXPECT_TRUE(rs->isNull(2, flag));
    // At one byte a letter this memo takes 600 bytes, more than the 512-byte block of a dBase III
    // memo file, so the text has to be read on across a block boundary.
    EXPECT_EQ(rs->text(2, note), QString(600, QChar(u'ı')));
}

INSTANTIATE_TEST_SUITE_P(Memo, DbfLayouts, ::testing::Values(MemoLayout::Fpt, MemoLayout::Dbt3, MemoLayout::Dbt4));

TEST(DbfReader, BinaryMemoPointerOfFourBytes)
{
    // The pointer to the memo block is held in four binary bytes here, where a memo field of width
    // 10 holds it as digits.
    DbfWriter w({{QStringLiteral("NOT"), 'M', 4}}, MemoLayout::Fpt);
    w.row({QStringLiteral("kısa not")});
    const QByteArray t = w.table();
    auto rs = parseDbf(t, w.memo(), true);
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->text(0, 0), QStringLiteral("kısa not"));
}

TEST(DbfReader, RefusesBrokenFilesWithAMessage)
{
    DbfWriter w(everyKind(), MemoLayout::Fpt);
    w.row({QStringLiteral("Ali"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("20240101"), QStringLiteral("T"),
           QStringLiteral("not")});
    const QByteArray good = w.table();
    const QByteArray memo = w.memo();
    // The untouched table has to parse first; otherwise the refusals below would prove nothing
    // about the bytes that were changed.
    ASSERT_TRUE(parseDbf(good, memo, true));

    // Works on a copy of the good table, so the damage of one case does not carry into the next.
    // The offset has to lie inside the table.
    auto patched = [&](int at, std::initializer_list<unsigned char> bytes) {
        QByteArray b = good;
        int i = at;
        for (unsigned char x : bytes) b[i++] = char(x);
        return b;
    };
    // The header takes 32 bytes and each field descriptor another 32, so the sixth descriptor
    // starts at 32 + 160 = 192. Its type letter is at +11 and its length at +16.
    const int lastField = 32 + 32 * 5;
    // Multi-byte numbers in the header are little-endian: 0x10, 0x27 at offset 4 claims 10000
    // records where there is one. The record length at offset 10 becomes 5, while the fields need
    // 1 + 30 + 10 + 6 + 8 + 1 + 10 = 66. The terminator follows the six descriptors at 32 + 192 =
    // 224, and the deletion flag of the first record comes right after it at 225.
    struct Case {
        const char* what;
        QByteArray table;
        QByteArray memo;
    } cases[] = {
        {"empty", QByteArray(), memo},
        {"header cut", good.left(20), memo},
        {"record cut", good.left(good.size() - 10), memo},
        {"record count lies", patched(4, {0x10, 0x27, 0, 0}), memo},
        {"header length beyond file", patched(8, {0xFF, 0xFF}), memo},
        {"record length lies", patched(10, {0x05, 0x00}), memo},
        {"field length zero", patched(lastField + 16, {0}), memo},
        {"date-time of ten bytes", patched(lastField + 11, {'T'}), memo},
        {"date of nine bytes", patched(32 + 32 * 3 + 16, {9}), memo},
        {"no terminator", patched(32 + 32 * 6, {'A'}), memo},
        {"bad deletion flag", patched(32 + 32 * 6 + 1, {'#'}), memo},
        {"memo missing", good, QByteArray()},
        {"memo cut", good, memo.left(70)},
        {"memo block beyond file", good, memo.left(64)},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(parseDbf(c.table, c.memo, true, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// The fixed-width kinds of newer tables are read, the null-flags field and a picture field
// are stepped over; before, one of them refused the whole table.
TEST(DbfReader, ReadsNewerKindsAndStepsOverTheSystemField)
{
    // The letter B stands here twice and the width tells the two apart: with 8 bytes it is a
    // number and becomes a column, with 10 it is stepped over.
    DbfWriter w({{QStringLiteral("ADI"), 'C', 12},
                 {QStringLiteral("KAYITTAR"), 'T', 8},
                 {QStringLiteral("SIRA"), 'I', 4},
                 {QStringLiteral("UCRET"), 'Y', 8},
                 {QStringLiteral("ORAN"), 'B', 8, 2},
                 {QStringLiteral("RESIM"), 'G', 4},
                 {QStringLiteral("EK"), 'B', 10},  // dBase's binary block, stepped over
                 {QStringLiteral("_NullFlags"), '0', 1}});
    w.row({QStringLiteral("Ali Veli"), QStringLiteral("20230915143005"), QStringLiteral("-42"), QStringLiteral("1250.7525"),
           QStringLiteral("12.345"), QString(), QString(), QString()})
        .row({QStringLiteral("Ayşe"), QString(), QStringLiteral("2147483647"), QStringLiteral("-0.5"), QStringLiteral("0"), QString(),
              QString(), QString()});
    QString error;
    // No memo is passed: the picture field is stepped over, so it does not make the table ask for
    // a memo file.
    auto rs = parseDbf(w.table(), {}, true, &error);
    ASSERT_TRUE(rs) << error.toStdString();
    // Eight fields less the three that are stepped over. Columns are looked up by name below
    // because the position of a field in the table need not be that of its column.
    EXPECT_EQ(rs->columnCount(), 5);  // no column for the picture, the binary block and the null flags
    EXPECT_LT(rs->columnIndex(u"_nullflags"), 0);
    const int at = rs->columnIndex(u"kayittar"), n = rs->columnIndex(u"sira"), fee = rs->columnIndex(u"ucret"),
              rate = rs->columnIndex(u"oran");
    EXPECT_EQ(rs->text(0, rs->columnIndex(u"adi")), QStringLiteral("Ali Veli"));
    EXPECT_EQ(rs->value(0, at).toDateTime(), QDateTime(QDate(2023, 9, 15), QTime(14, 30, 5)));
    EXPECT_TRUE(rs->isNull(1, at));
    EXPECT_EQ(rs->number(0, n), platform::Decimal::fromInt(-42));
    // The largest value a signed field of four bytes can hold.
    EXPECT_EQ(rs->number(1, n), platform::Decimal::fromInt(2147483647));
    EXPECT_EQ(rs->number(0, fee), platform::Decimal::parse(u"1250.7525"));
    EXPECT_EQ(rs->number(1, fee), platform::Decimal::parse(u"-0.5"));
    // The field declares two decimals, so 12.345 is rounded to 12.35, while the currency field
    // above keeps its four decimals.
    EXPECT_EQ(rs->number(0, rate), platform::Decimal::parse(u"12.35"));
    EXPECT_EQ(rs->text(1, rs->columnIndex(u"adi")), QStringLiteral("Ayşe"));

    // A fixed-width kind of another width cannot be laid out: refused, the field named.
    DbfWriter bad({{QStringLiteral("ADI"), 'C', 12}, {QStringLiteral("KAYITTAR"), 'T', 10}});
    bad.row({QStringLiteral("Ali"), QString()});
    EXPECT_FALSE(parseDbf(bad.table(), {}, true, &error));
    // The whole message is compared: it gives the kind, the width it needs, the width found (10)
    // and the field's name in lower case.
    EXPECT_EQ(error, QStringLiteral("T türündeki alanın uzunluğu 8 değil (10): kayittar"));
}

// Texts by the header's code-page mark: none and 0xCA are 1254, 0x6B the DOS page 857; an
// unknown mark is refused with its value, the file named.
TEST(DbfReader, DecodesByTheCodePageMark)
{
    // The Turkish letters sit at different byte values in pages 1254 and 857, so decoding with the
    // wrong page would change this text.
    const QString name = QStringLiteral("Şükrü IŞIK ığdır");
    for (unsigned char mark : {0x00, 0xCA, 0x6B}) {
        DbfWriter w({{QStringLiteral("ADI"), 'C', 20}, {QStringLiteral("NOT"), 'M', 4}});
        w.codePage(mark).row({name, QStringLiteral("görüşme çağrı")});
        const QByteArray t = w.table();
        auto rs = parseDbf(t, w.memo(), true);
        ASSERT_TRUE(rs) << int(mark);
        EXPECT_EQ(rs->text(0, 0), name) << int(mark);
        // The memo text has to follow the mark in the table's header as well.
        EXPECT_EQ(rs->text(0, 1), QStringLiteral("görüşme çağrı")) << int(mark);
    }
    DbfWriter w({{QStringLiteral("ADI"), 'C', 20}});
    w.codePage(0x03).row({QStringLiteral("Ali")});
    QTemporaryDir dir;
    // This case goes through a saved file because the message has to begin with the name of the
    // file.
    ASSERT_TRUE(w.save(dir.path(), QStringLiteral("OGRETMEN")));
    QString error;
    EXPECT_FALSE(readDbf(dir.filePath(QStringLiteral("ogretmen")), &error));
    EXPECT_EQ(error, QStringLiteral("OGRETMEN.dbf: Tablonun kod sayfası tanınmıyor (işaret 0x03)"));
}

TEST(DbfReader, MissingFileNamesThePath)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(readDbf(dir.filePath(QStringLiteral("yok")), &error));
    // Only the end is compared, since the folder in front of it differs from run to run.
    EXPECT_TRUE(error.endsWith(QStringLiteral(" dosyası bulunamadı")));
}
