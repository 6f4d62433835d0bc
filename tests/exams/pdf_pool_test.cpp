// The exam PDF pool on both drivers: upload, replace, the cache lookup and the references
// that show nothing.

#include "core/globals.h"
#include "core/install_settings.h"
#include "exam_reports/pdf_pool.h"
#include "platform/table/resultset.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using core::g;

namespace {

// Runs the PDF pool against both database drivers, from uploading a file to the link that is
// finally shown. Uploads store a file's bytes in a table; a reference starting with an asterisk
// looks the name up there, writes a copy into the cache folder and answers with a file link. The
// lookup takes its input and gives its results through globals, which show() wraps, so its
// messages must be read before the next lookup. pdfList comes before the first upload in these
// tests, because it sets up the list cursor they work on.
class PdfPool : public testenv::DbBothTest {
protected:
    // A small file that passes for a PDF, holding every byte value.
    QString pdfFile(const QString& name, const QByteArray& tail = {})
    {
        // The header has to come first: a file without it is refused as no PDF, as a later test
        // shows.
        QByteArray bytes("%PDF-1.4\n");
        // Zero and the high bytes are included because they are what a detour through text would
        // cut short or change. The tail tells two otherwise equal files apart.
        for (int b = 0; b < 256; ++b) bytes += char(b);
        bytes += tail;
        const QString path = QDir(workdir()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The file is flushed and closed as f goes out of scope, so the caller can read the path
        // at once.
        return path;
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, which never equals an uploaded file's
        // bytes.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString show(const QString& ref)
    {
        g().havuz_ad = ref;
        sinav::PDFDOSYABAK();
        return g().son_pdf.toString();
    }
};

TEST_P(PdfPool, UploadedBytesComeBackWholeAndAReplacedFileShowsFresh)
{
    ASSERT_TRUE(sinav::pdfList());
    QString message;
    const QString first = pdfFile(QStringLiteral("kitapcik.pdf"), "A");
    ASSERT_TRUE(sinav::pdfUpload(first, &message)) << message.toStdString();
    EXPECT_EQ(message, QStringLiteral("Dosya Yüklemesi başarıyla yapıldı.."));
    const platform::ResultSet& list = platform::cursor("cur_pdf");
    ASSERT_EQ(list.rowCount(), 1);
    const qint64 key = list.number(0, list.columnIndex(u"rec_no")).wholePart();
    EXPECT_GT(key, 0);  // the line carries its insert's rec_no

    const QString shown = show(QStringLiteral("*kitapcik.pdf"));
    ASSERT_TRUE(shown.startsWith(QStringLiteral("file://"))) << g().hata.toStdString();
    const QString cached = shown.mid(7);
    // The "SQL " prefix marks a copy just fetched from the database; the second lookup reports the
    // bare path.
    EXPECT_EQ(g().son_pdfyer.toString(), QStringLiteral("SQL ") + cached);
    EXPECT_EQ(QFileInfo(cached).absolutePath(), QFileInfo(core::workPath(QStringLiteral("pdfcache"))).absoluteFilePath());
    EXPECT_EQ(read(cached), read(first));
    // The second look comes from the cache.
    EXPECT_EQ(show(QStringLiteral("*kitapcik.pdf")), shown);
    EXPECT_EQ(g().son_pdfyer.toString(), cached);
    EXPECT_EQ(g().hata, QStringLiteral("*"));

    // Replaced under the same name: the new content shows, not the old cache copy.
    ASSERT_TRUE(sinav::pdfReplace(0, pdfFile(QStringLiteral("yeni/kitapcik.pdf").replace(u'/', u'_'), "B"), &message));
    EXPECT_EQ(message, QStringLiteral("Dosya Değişikliği başarıyla yapıldı.."));
    // The slash in the chosen name was turned into an underscore, so row 0 now carries
    // yeni_kitapcik.pdf and the earlier reference no longer finds anything.
    EXPECT_EQ(list.text(0, list.columnIndex(u"pdf_dosya")).trimmed(), QStringLiteral("yeni_kitapcik.pdf"));
    EXPECT_TRUE(show(QStringLiteral("*kitapcik.pdf")).isEmpty() || g().son_pdf.toString() == u"*");
    EXPECT_EQ(g().hata, QStringLiteral("kitapcik.pdf SQL üzerinde Bulunamadı"));
    const QString fresh = show(QStringLiteral("*yeni_kitapcik.pdf"));
    ASSERT_TRUE(fresh.startsWith(QStringLiteral("file://")));
    // A different cache path is what keeps the old copy from being shown for the new content.
    EXPECT_NE(fresh, shown);
    EXPECT_TRUE(read(fresh.mid(7)).endsWith("B"));
}

TEST_P(PdfPool, AStoredNameNeverBecomesAPath)
{
    ASSERT_TRUE(sinav::pdfList());
    QString message;
    ASSERT_TRUE(sinav::pdfUpload(pdfFile(QStringLiteral("x.pdf")), &message));
    // The name is written straight into the table because pdfPoolName keeps only the last part of
    // a path, so an upload would not leave "../" in it.
    conn().exec(QStringLiteral("UPDATE wwpdf3 SET pdf_dosya = :n"), {{"n", "../x.pdf"}});
    const QString shown = show(QStringLiteral("*../x.pdf"));
    ASSERT_TRUE(shown.startsWith(QStringLiteral("file://")));
    // The copy lies directly in the cache folder even though the stored name points one level up.
    EXPECT_EQ(QFileInfo(shown.mid(7)).absolutePath(), QFileInfo(sinav::pdfCacheFolder()).absoluteFilePath());
    EXPECT_FALSE(QFileInfo::exists(QDir(workdir()).filePath(QStringLiteral("x.pdf.cache"))));
    EXPECT_EQ(QDir(sinav::pdfCacheFolder()).entryList(QDir::Files).size(), 1);
}

TEST_P(PdfPool, UploadRefusesAFullPoolALargeFileAndANonPdf)
{
    ASSERT_TRUE(sinav::pdfList());
    QString message;
    const QString big = QDir(workdir()).filePath(QStringLiteral("buyuk.pdf"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        // Together with the nine header bytes the file is nine bytes over the limit. The inner
        // block closes it before the upload reads it.
        f.write(QByteArray(sinav::kPoolMaxBytes, 'x'));
    }
    EXPECT_FALSE(sinav::pdfUpload(big, &message));
    EXPECT_TRUE(message.contains(QStringLiteral("8 MB")));
    const QString text = QDir(workdir()).filePath(QStringLiteral("metin.pdf"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("merhaba");
    }
    EXPECT_FALSE(sinav::pdfUpload(text, &message));
    EXPECT_EQ(message, QStringLiteral("Seçilen dosya bir PDF dosyası değil."));
    const QString ok = pdfFile(QStringLiteral("a.pdf"));
    // Ten rows are exactly the limit, so the next upload is the first one refused for a full pool.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(sinav::pdfUpload(ok, &message));  // the same file twice: two rows
    EXPECT_FALSE(sinav::pdfUpload(ok, &message));
    EXPECT_EQ(message, QStringLiteral("Havuzda bulunabilecek dosya sayısı 10 olarak sınırlıdır.."));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM wwpdf3"))->toInt(), 10);
    // Uploading alone writes no cache copy; the folder may not even exist yet, which counts as
    // zero files.
    EXPECT_EQ(QDir(sinav::pdfCacheFolder()).exists() ? QDir(sinav::pdfCacheFolder()).entryList(QDir::Files).size() : 0, 0);
}

TEST_P(PdfPool, ReferencesThatShowNothingOrTheLinkItself)
{
    struct Case {
        const char* ref;
        const char* shown;
    };
    // Length decides among the plain names: "a.pdf" and, once trimmed, "b.pdf " have five
    // characters and show nothing, while "ab.pdf" has six and comes back unchanged. Drive and
    // network paths show nothing, and the extension may be in capitals.
    for (const Case& c : {Case{"", "*"}, Case{"c:\\kitap\\a.pdf", "*"}, Case{"\\\\sunucu\\a.pdf", "*"}, Case{"a.pdf", "*"},
                          Case{"kitap.txt", "*"}, Case{"https://ornek.org/kitap.PDF", "https://ornek.org/kitap.PDF"},
                          Case{"b.pdf ", "*"}, Case{"ab.pdf", "ab.pdf"}}) {
        EXPECT_EQ(show(QString::fromUtf8(c.ref)), QString::fromUtf8(c.shown)) << c.ref;
        // A reference that shows nothing is not an error, so the message stays at its neutral
        // asterisk.
        EXPECT_EQ(g().hata, QStringLiteral("*")) << c.ref;
    }
    // A pool name that is not there: the notice, no cache file, and the pool is read again next time.
    EXPECT_EQ(show(QStringLiteral("*yok.pdf")), QStringLiteral("*"));
    EXPECT_EQ(g().hata, QStringLiteral("yok.pdf SQL üzerinde Bulunamadı"));
    QString message;
    ASSERT_TRUE(sinav::pdfList());
    ASSERT_TRUE(sinav::pdfUpload(pdfFile(QStringLiteral("yok.pdf")), &message));
    EXPECT_TRUE(show(QStringLiteral("*yok.pdf")).startsWith(QStringLiteral("file://")));
    // An unreadable pool.
    conn().exec(QStringLiteral("DROP TABLE wwpdf3"));
    // This has to be a name not looked up before, since yok.pdf now has a cached copy. Dropping
    // the table comes last because no lookup works after it.
    EXPECT_EQ(show(QStringLiteral("*baska.pdf")), QStringLiteral("*"));
    EXPECT_EQ(g().hata, QStringLiteral("PDF dosya hata-Sql okunamadı.."));
    EXPECT_FALSE(sinav::pdfList());
    EXPECT_EQ(g().hata, QStringLiteral("PDF dosya hata"));
}

TEST(PdfPoolNames, AChosenPathGivesItsFirstFiftyCharacters)
{
    EXPECT_EQ(sinav::pdfPoolName(QStringLiteral("C:\\belgeler\\deneme.pdf")), QStringLiteral("deneme.pdf"));
    EXPECT_EQ(sinav::pdfPoolName(QStringLiteral("/home/a/ kitap.pdf")), QStringLiteral("kitap.pdf"));
    // The path's last part has 56 + 4 = 60 characters; the cut at 50 takes the extension with it.
    EXPECT_EQ(sinav::pdfPoolName(QStringLiteral("/a/") + QString(56, u'k') + QStringLiteral(".pdf")), QString(50, u'k'));
}

// TEST_P bodies run only for the parameters their suite is instantiated with. The name test above
// is a plain TEST and runs once, without a database.
KURUM_BOTH_DRIVERS(PdfPool);

}  // namespace
