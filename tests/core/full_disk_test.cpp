// Every file the program writes, on a disk that fills up in the middle of the write: the
// writer says it failed, the file that was there before is left as it was, and nothing
// half-written stays behind.

#include "core/globals.h"
#include "core/install_settings.h"
#include "exam_reports/pdf_pool.h"
#include "exam_reports/result_lists.h"
#include "platform/file/file_writer.h"
#include "platform/report/document.h"
#include "platform/report/layout.h"
#include "platform/sheet/excel_writer.h"
#include "platform/table/table_file.h"
#include "students/photos.h"
#include "support/disk_full.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using core::g;
using platform::ColumnDef;
using platform::ResultSet;

namespace {

// In bytes, 65536. Payloads of 3 * kRoom come to 196608, so such a write gets about a third of the
// way before it fails.
constexpr rlim_t kRoom = 64 * 1024;  // what the full disk still takes of one file

// A file that cannot be opened reads as empty, so a lost old file fails the comparison with its
// expected content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates missing folders and replaces any existing content. A failed ASSERT leaves only this
// helper; the calling test carries on.
void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Rows enough to make every export larger than the room left.
ResultSet bigList()
{
    ResultSet rs({ColumnDef::text(QStringLiteral("ogno"), 12), ColumnDef::text(QStringLiteral("isim"), 25),
                  ColumnDef::text(QStringLiteral("sinif"), 15)});
    // For example, i = 10 gives 100010, "Öğrenci Şükrü 10" and "12-FEN-1". A row holds at least 6
    // + 15 + 8 = 29 characters, so 4000 rows make 116000 or more against the 65536 bytes of room.
    for (int i = 0; i < 4000; ++i) {
        const int r = rs.appendRow();
        rs.setValue(r, 0, QString::number(100000 + i));
        rs.setValue(r, 1, QStringLiteral("Öğrenci Şükrü %1").arg(i));
        rs.setValue(r, 2, QStringLiteral("12-FEN-%1").arg(i % 9));
    }
    return rs;
}

class FullDisk : public testenv::DbTest {};

// Each case runs the same round: old content is put in place, the write fails under the limit, the
// old content and the folder are checked, and the same call then succeeds.
TEST_F(FullDisk, EveryWriterReportsFailureAndKeepsTheOldFile)
{
    const QString big = QDir(workdir()).filePath(QStringLiteral("buyuk.png"));
    // Written before any limit applies, since it is the source for both the photo and the copy
    // case.
    put(big, QByteArray(3 * kRoom, 'p'));
    const ResultSet list = bigList();

    struct Case {
        const char* name;
        // Must be the very path that write targets, because the loop both seeds and inspects it.
        QString path;                                  // the file the writer replaces
        std::function<bool(QString* error)> write;     // true when it says the file is saved
    };
    // Not created here; put() makes the folder when it seeds the first case that lies in it.
    const QString out = QDir(workdir()).filePath(QStringLiteral("cikti"));
    std::vector<Case> cases = {
        {"spreadsheet", out + QStringLiteral("/liste.xls"),
         [&](QString* e) { return platform::sheet::writeExcel5(list, out + QStringLiteral("/liste.xls"), e); }},
        {"spreadsheet (Excel 2)", out + QStringLiteral("/liste2.xls"),
         [&](QString* e) { return platform::sheet::writeExcel2(list, out + QStringLiteral("/liste2.xls"), e); }},
        {"student photo", students::photoPath(42), [&](QString*) { return students::storeStudentPhoto(big, 42); }},
        {"kurum.ini", QDir(workdir()).filePath(QStringLiteral("kurum.ini")),
         [&](QString*) {
             core::InstallSettings s;
             // One oversized value is enough to push the settings file past the room left.
             s.smsGatewayUrl = QStringLiteral("https://sms.example/") + QString(3 * kRoom, u'a');
             return s.save(workdir());
         }},
        {"result list TXT", out + QStringLiteral("/sonuc.txt"),
         [&](QString* e) { return exam_reports::writeTxt(list, out + QStringLiteral("/sonuc.txt"), e); }},
        {"table file", out + QStringLiteral("/tablo.ktb"),
         [&](QString* e) { return platform::saveTableFile(list, out + QStringLiteral("/tablo.ktb"), e); }},
        {"whole file", out + QStringLiteral("/birebir.csv"),
         [&](QString* e) { return platform::writeWholeFile(out + QStringLiteral("/birebir.csv"), QByteArray(3 * kRoom, ';'), e); }},
        {"copy", out + QStringLiteral("/logo.jpg"),
         [&](QString* e) { return platform::copyWholeFile(big, out + QStringLiteral("/logo.jpg"), e); }},
        {"report PDF", out + QStringLiteral("/rapor.pdf"),
         [&](QString* e) {
             platform::report::Document doc(QSizeF(8.27 * platform::report::kUnitsPerInch, 11.69 * platform::report::kUnitsPerInch));
             const int font = doc.fontIndex({QStringLiteral("DejaVu Sans"), 10, 0});
             // 40 pages of 60 lines give 2400 lines, each numbered differently by page and line.
             for (int p = 0; p < 40; ++p) {
                 std::vector<platform::report::Op> ops;
                 for (int l = 0; l < 60; ++l) {
                     platform::report::Op op;
                     op.font = font;
                     op.pos = QPointF(500, 500 + l * 180);
                     op.color = Qt::black;
                     op.text = QStringLiteral("Sayfa %1 satır %2: Öğrenci Çağla Işık İnce").arg(p).arg(l);
                     ops.push_back(op);
                 }
                 // A page that cannot be added counts as a failed save, just like a failing
                 // writePdf().
                 if (!doc.appendPage(ops, e)) return false;
             }
             return doc.writePdf(out + QStringLiteral("/rapor.pdf"), e);
         }},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.path, "eski içerik");
        QString error;
        bool saved = true;
        {
            // The limit lasts as long as this object, so the block ends it before the checks and
            // the retry.
            testenv::DiskFull full(kRoom);
            saved = c.write(&error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readAll(c.path), QByteArray("eski içerik"));
        // Lists the whole folder, because a leftover would carry a different name from the target.
        const QStringList left = QDir(QFileInfo(c.path).absolutePath()).entryList(QDir::Files);
        for (const QString& f : left) EXPECT_FALSE(f.contains(QStringLiteral(".tmp")) || f.contains(u'~')) << f.toStdString();

        // With room again the same writer succeeds.
        ASSERT_TRUE(c.write(&error)) << error.toStdString();
        // Shows that the complete file really is larger than the room, so the failure above was a
        // true test of the limit.
        EXPECT_GT(QFileInfo(c.path).size(), qint64(kRoom));
    }
}

TEST_F(FullDisk, APoolPdfThatCannotBeCachedIsNotShownCut)
{
    ASSERT_TRUE(sinav::pdfList());
    const QString pdf = QDir(workdir()).filePath(QStringLiteral("kitapcik.pdf"));
    // 9 bytes of header plus 196608 of filler, well past the room left for the cached copy.
    put(pdf, QByteArray("%PDF-1.4\n") + QByteArray(3 * kRoom, 'x'));
    QString message;
    ASSERT_TRUE(sinav::pdfUpload(pdf, &message)) << message.toStdString();

    // The entry to show is chosen through this global, not by an argument; the outcome is likewise
    // read from hata and son_pdf.
    g().havuz_ad = QStringLiteral("*kitapcik.pdf");
    {
        testenv::DiskFull full(kRoom);
        sinav::PDFDOSYABAK();
    }
    EXPECT_NE(g().hata, QStringLiteral("*"));
    EXPECT_FALSE(g().son_pdf.toString().startsWith(QStringLiteral("file://")));
    // A cut copy left in the cache could be taken for the whole file by a later call.
    EXPECT_TRUE(QDir(sinav::pdfCacheFolder()).entryList(QDir::Files).isEmpty());

    sinav::PDFDOSYABAK();  // room again: the cached copy is the whole file
    ASSERT_TRUE(g().son_pdf.toString().startsWith(QStringLiteral("file://"))) << g().hata.toStdString();
    EXPECT_EQ(readAll(g().son_pdf.toString().mid(7)), readAll(pdf));
}

}  // namespace
