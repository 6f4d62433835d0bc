// Local table files: what goes in comes back, and a disk that takes only part of a write.

#include "platform/table/table_file.h"
#include "platform/table/table_stream.h"

#include "support/disk_full.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::ColumnDef;
using platform::Decimal;
using platform::ResultSet;

namespace {

using FileSizeLimit = testenv::DiskFull;

// Row i gets the text "Öğrenci i" and the number i, so sets built with different row counts share
// their leading rows and differ in length.
ResultSet table(int rows)
{
    ResultSet rs({ColumnDef::text(QStringLiteral("ad"), 40), ColumnDef::numeric(QStringLiteral("puan"), 6, 2)});
    for (int i = 0; i < rows; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QStringLiteral("Öğrenci %1").arg(i));
        rs.setValue(r, 1, i);
    }
    return rs;
}

// A file that cannot be opened yields an empty array, just as an empty file does, so callers
// assert that the write succeeded before they compare contents.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(TableFile, ShortWriteFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("krn_io_1c_.ktb"));
    ASSERT_TRUE(platform::saveTableFile(table(3), path));
    const QByteArray before = contents(path);

    QString error;
    // Starts as true so that the check below passes only if the limited save really returned
    // false.
    bool saved = true;
    {
        // The limit lasts only for this block, since the later save to the same path has to
        // succeed. 2000 rows with at least nine characters of text each come to over 18,000
        // characters, far beyond 4096.
        FileSizeLimit limit(4096);
        saved = platform::saveTableFile(table(2000), path, &error);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contents(path), before);
    // Listing the whole directory also catches a partial file left under some other name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("krn_io_1c_.ktb")});  // no leftover
    auto back = platform::loadTableFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rowCount(), 3);

    ASSERT_TRUE(platform::saveTableFile(table(2000), path, &error)) << error.toStdString();  // room again
    EXPECT_EQ(platform::loadTableFile(path)->rowCount(), 2000);
}

TEST(TableFile, TextsAndNumbersComeBackExactly)
{
    // The first two entries differ only in being null or empty.
    const QString texts[] = {
        QString(), QStringLiteral(""), QStringLiteral("tırnak \" ve ters \\ çizgi"),
        QString::fromUtf16(u"denetim \x01\x1f\b\f\n\r\t sonu"), QStringLiteral("ÇĞİÖŞÜ çğıöşü âî"),
        QString::fromUtf16(u"yüz \U0001F600 sonra"), QString::fromUtf16(u"/ <> & \x7f \u00a0 \u20ac \uffff"),
        QString(QChar(u'\0')) + QStringLiteral("ortada boş"),
    };
    // INT64_MIN + 1 is -INT64_MAX, so both extremes have the same magnitude.
    const std::int64_t raws[] = {0, 1, -1, 5000, -5000, 12507500, 10000, -10000, 100, INT64_MAX, INT64_MIN + 1};
    ResultSet rs({ColumnDef::text(QStringLiteral("ad"), 60), ColumnDef::memo(QStringLiteral("notu")),
                  ColumnDef::numeric(QStringLiteral("puan"), 18, 4), ColumnDef::integer(QStringLiteral("adet")),
                  ColumnDef::logical(QStringLiteral("secim"))});
    // The longer list sets the row count and the shorter one wraps: with 8 texts and 11 raws there
    // are 11 rows, and row 8 uses the null text again with raws[8], which is 100.
    const int rows = int(std::max(std::size(texts), std::size(raws)));
    for (int i = 0; i < rows; ++i) {
        const int r = rs.appendRow();
        const QString& t = texts[size_t(i) % std::size(texts)];
        // isNull is true for QString() but not for the empty literal, which is stored as a value.
        if (t.isNull()) {
            rs.setNull(r, 0);
            rs.setNull(r, 1);
        } else {
            rs.setValue(r, 0, t);
            rs.setValue(r, 1, t + t);
        }
        rs.setValue(r, 2, QVariant::fromValue(Decimal::fromRaw(raws[size_t(i) % std::size(raws)])));
        const qlonglong wholes[] = {900'000'000'000'001, -900'000'000'000'001, -7919};  // the widest a set holds
        rs.setValue(r, 3, i % 3 ? QVariant(wholes[size_t(i) % std::size(wholes)]) : QVariant());
        rs.setValue(r, 4, i % 2 == 0);
    }
    // Done before either file is written, so both writers and the isRemoved comparison below work
    // on a set that has had a removal.
    rs.removeRow(3);

    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("geri.ktb"));
    // Rows one at a time and rows a block at a time write the same file.
    ASSERT_TRUE(platform::streamTableFile(rs, path));
    const QString byRow = QDir(dir.path()).filePath(QStringLiteral("satir.ktb"));
    {
        // Rows go in by ascending index and commit comes last; the block destroys the writer
        // before the file is read back.
        platform::TableFileWriter w(byRow, rs.columns());
        for (int r = 0; r < rs.rowCount(); ++r) ASSERT_TRUE(w.writeRow(rs, r));
        ASSERT_TRUE(w.commit());
    }
    EXPECT_EQ(contents(byRow), contents(path));

    QString why;
    auto back = platform::loadTableFile(path, &why);
    ASSERT_TRUE(back) << why.toStdString();
    // Must hold before the loop, which uses the row indexes of rs on the loaded set.
    ASSERT_EQ(back->rowCount(), rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(back->isRemoved(r), rs.isRemoved(r));
        for (int c = 0; c < rs.columnCount(); ++c) {
            // Nullness is compared apart from the text, so a null that came back as an empty
            // string would be noticed.
            EXPECT_EQ(back->isNull(r, c), rs.isNull(r, c)) << c;
            EXPECT_EQ(back->text(r, c), rs.text(r, c)) << c;
        }
        EXPECT_EQ(back->number(r, 2), rs.number(r, 2));
        EXPECT_EQ(back->value(r, 3), rs.value(r, 3));
    }
    // A lone surrogate cannot be written as UTF-8: it comes back as the replacement character.
    ResultSet odd({ColumnDef::text(QStringLiteral("ad"), 10)});
    // 0xD800 is a high surrogate, and the x after it is no low surrogate to complete the pair.
    odd.setValue(odd.appendRow(), 0, QString(QChar(0xD800)) + QChar(u'x'));
    // Reuses the earlier path, so the comparisons with the first set have to be finished by now.
    ASSERT_TRUE(platform::streamTableFile(odd, path));
    EXPECT_EQ(platform::loadTableFile(path)->text(0, 0), QString::fromUtf16(u"\ufffdx"));
}

}  // namespace
