/*
 * Keeps a small pool of PDF files in a database table and turns a reference to one of them into a
 * local file for the preview. pdfList() fills cur_pdf, on which the other two list operations
 * rely: pdfUpload() takes the file count from it and pdfReplace() the row's key. Both check the
 * file with readPdf() before they write to the database, and then update cur_pdf themselves
 * instead of reading it again. PDFDOSYABAK() goes the other way, from table to disk, and fetches
 * the content only when the cache has no file for the row's present id16.
 */
#include "exam_reports/pdf_pool.h"

#include "core/globals.h"
#include "core/install_settings.h"
#include "core/opf.h"
#include "platform/db/schema.h"
#include "platform/file/file_writer.h"
#include "platform/table/resultset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using core::g;

namespace sinav {

namespace {

const QString kList = QStringLiteral("cur_pdf");

QString table() { return g().sql_pdf; }

// The file's bytes, or a refusal.
bool readPdf(const QString& path, QByteArray* bytes, QString* message)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *message = QStringLiteral("pdf dosya yükleme hata..\t");
        return false;
    }
    // Checked before reading, so that an oversized file is not loaded into memory.
    if (f.size() > kPoolMaxBytes) {
        *message = QStringLiteral("Havuzda bulundurabileceğiniz PDF dosyaların boyutu en fazla 8 MB olabilir.");
        return false;
    }
    *bytes = f.read(kPoolMaxBytes + 1);
    // The read asks for one byte more than allowed, so a file that grew after the size check is
    // still caught. Exactly 8,388,608 bytes pass; 8,388,609 do not.
    if (bytes->size() > kPoolMaxBytes) {
        *message = QStringLiteral("Havuzda bulundurabileceğiniz PDF dosyaların boyutu en fazla 8 MB olabilir.");
        return false;
    }
    // The signature must stand at the very first byte; a file with anything before it is refused.
    if (!bytes->startsWith("%PDF-")) {
        *message = QStringLiteral("Seçilen dosya bir PDF dosyası değil.");
        return false;
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes) { return platform::writeWholeFile(path, bytes); }

}  // namespace

QString pdfCacheFolder() { return core::workPath(QStringLiteral("pdfcache")); }

QString pdfCacheName(qint64 recNo, const QString& id16)
{
    // Hex leaves only digits and a to f, so any character in id16 gives a valid file name: row 12
    // with id16 "a/1" gives "12-612f31.pdf". pdfReplace() relies on the number and dash in front.
    return QString::number(recNo) + u'-' + QString::fromLatin1(id16.toUtf8().toHex()) + QStringLiteral(".pdf");
}

bool pdfList()
{
    platform::Connection* c = opf::db();
    platform::ResultSet& list = platform::cursor(kList);
    const int rc = c ? c->query(QStringLiteral("SELECT rec_no, pdf_dosya FROM %1 ORDER BY rec_no").arg(c->dialect().quote(table())),
                                {}, list)
                     : -1;
    if (rc < 1) {
        // Even after a failed read cur_pdf gets its two columns, so code that looks them up by
        // name still finds them.
        list.setColumns({platform::ColumnDef::numeric(QStringLiteral("rec_no"), 10),
                         platform::ColumnDef::text(QStringLiteral("pdf_dosya"), 50)});
        g().hata = QStringLiteral("PDF dosya hata");
        return false;
    }
    list.goFirst();
    return true;
}

QString pdfPoolName(const QString& path)
{
    QString name = path;
    // Both kinds of separator count, whichever comes last. With neither, the result is -1 and the
    // whole path is the name.
    const int cut = int(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')));
    if (cut >= 0) name = name.mid(cut + 1);
    // Cut first, then trimmed. PDFDOSYABAK() treats a reference the same way and compares for
    // equality, so the two must stay alike.
    return name.left(kPoolNameMax).trimmed();
}

bool pdfUpload(const QString& path, QString* message)
{
    platform::ResultSet& list = platform::cursor(kList);
    // The count comes from cur_pdf, not from the table, so the list has to be loaded before an
    // upload.
    if (list.count() >= kPoolMaxFiles) {
        *message = QStringLiteral("Havuzda bulunabilecek dosya sayısı 10 olarak sınırlıdır..");
        return false;
    }
    QByteArray bytes;
    if (!readPdf(path, &bytes, message)) return false;
    const QString name = pdfPoolName(path);
    platform::Connection* c = opf::db();
    const std::optional<qint64> key =
        c ? c->insertRow(table(), {{QStringLiteral("pdf_dosya"), name},
                                   {QStringLiteral("pdf_icerik"), bytes},
                                   {QStringLiteral("id16"), opf::id16()}})
          : std::nullopt;
    // No connection and a failed insert both end here, with cur_pdf unchanged.
    if (!key) {
        *message = QStringLiteral("pdf dosya yükleme hata..\t");
        return false;
    }
    const int r = list.appendRow();
    // The new line has to be current before its fields are set, as setField() is given no row.
    list.setCurrent(r);
    list.setField(u"rec_no", *key);
    list.setField(u"pdf_dosya", name);
    *message = QStringLiteral("Dosya Yüklemesi başarıyla yapıldı..");
    return true;
}

bool pdfReplace(int row, const QString& path, QString* message)
{
    platform::ResultSet& list = platform::cursor(kList);
    const int keyCol = list.columnIndex(u"rec_no");
    // A line without a rec_no cannot be tied to a row of the table, so it is refused before the
    // file is read.
    if (row < 0 || row >= list.rowCount() || keyCol < 0 || list.isNull(row, keyCol)) {
        *message = QStringLiteral("pdf dosya yükleme hata..\t");
        return false;
    }
    QByteArray bytes;
    if (!readPdf(path, &bytes, message)) return false;
    const QString name = pdfPoolName(path);
    const qint64 key = list.number(row, keyCol).rounded(0).wholePart();
    platform::Connection* c = opf::db();
    // The new id16 must differ from the old one, or other workstations would keep showing
    // their cached copy; two within one second can be alike, so draw again.
    const std::optional<QVariant> was =
        c ? c->scalar(QStringLiteral("SELECT id16 FROM %1 WHERE rec_no = :rec_no").arg(c->dialect().quote(table())),
                      {{QStringLiteral("rec_no"), key}})
          : std::nullopt;
    QString fresh = opf::id16();
    // Stops after 64 further draws at most. If the old id16 could not be read, there is nothing to
    // compare and the first draw stands.
    for (int i = 0; i < 64 && was && fresh == was->toString().trimmed(); ++i) fresh = opf::id16();
    const int rc = c ? c->exec(QStringLiteral("UPDATE %1 SET pdf_icerik = :icerik, pdf_dosya = :ad, id16 = :id16 WHERE rec_no = :rec_no")
                                   .arg(c->dialect().quote(table())),
                               {{QStringLiteral("icerik"), bytes},
                                {QStringLiteral("ad"), name},
                                {QStringLiteral("id16"), fresh},
                                {QStringLiteral("rec_no"), key}})
                     : -1;
    // Without a connection rc is -1, so the test ends before c is used. A row deleted in the
    // meantime changes nothing and also counts as a failure.
    if (rc < 1 || c->rowsAffected() < 1) {
        *message = QStringLiteral("pdf dosya yükleme hata..\t");
        return false;
    }
    list.setValue(row, list.columnIndex(u"pdf_dosya"), name);
    // This workstation's copies of the old content go at once.
    QDir cache(pdfCacheFolder());
    // The dash ends the number in the pattern: for row 12, "12-*.pdf" does not match the files of
    // row 123.
    for (const QString& f : cache.entryList({QString::number(key) + QStringLiteral("-*.pdf")}, QDir::Files)) cache.remove(f);
    *message = QStringLiteral("Dosya Değişikliği başarıyla yapıldı..");
    return true;
}

void PDFDOSYABAK()
{
    auto& G = g();
    // "*" is the starting value of all three results, so a return without a match shows nothing
    // and reports no error.
    G.son_pdf = QStringLiteral("*");
    G.son_pdfyer = QStringLiteral("*");
    G.hata = QStringLiteral("*");
    const QString ref = G.havuz_ad.toString();
    if (ref.isEmpty()) return;
    if ((ref.size() > 1 && ref[1] == u':') || ref.startsWith(u'\\')) return;  // a local path: nothing to show
    // A leading "*" marks a pool file by its stored name; other references are handled as links at
    // the end.
    if (ref.startsWith(u'*')) {
        const QString name = ref.mid(1).left(kPoolNameMax).trimmed();
        platform::Connection* c = opf::db();
        platform::ResultSet found;
        // Several rows may carry the same name; the order makes the one with the lowest rec_no win
        // each time.
        const int rc = c ? c->query(QStringLiteral("SELECT rec_no, id16 FROM %1 WHERE pdf_dosya = :ad ORDER BY rec_no")
                                        .arg(c->dialect().quote(table())),
                                    {{QStringLiteral("ad"), name}}, found)
                         : -1;
        if (rc < 1) {
            G.hata = QStringLiteral("PDF dosya hata-Sql okunamadı..");
            return;
        }
        if (found.rowCount() == 0) {
            G.hata = name + QStringLiteral(" SQL üzerinde Bulunamadı");
            return;
        }
        const qint64 key = found.number(0, 0).rounded(0).wholePart();
        // A null id16 becomes an empty part of the cache name, such as "12-.pdf".
        const QString id = found.isNull(0, 1) ? QString() : found.text(0, 1).trimmed();
        const QString folder = pdfCacheFolder();
        const QString path = QDir(folder).filePath(pdfCacheName(key, id));
        // The name contains id16, so a file found here belongs to the row's present content and
        // the large column need not be read.
        if (QFileInfo(path).isFile()) {
            G.son_pdf = QStringLiteral("file://") + path;
            G.son_pdfyer = path;
            return;
        }
        platform::ResultSet silp;
        const int rc2 = c->query(QStringLiteral("SELECT rec_no, pdf_dosya, pdf_icerik FROM %1 WHERE rec_no = :rec_no")
                                     .arg(c->dialect().quote(table())),
                                 {{QStringLiteral("rec_no"), key}}, silp, platform::schema::find(table()));
        // An empty result means the row was deleted between the two queries.
        if (rc2 < 1 || silp.rowCount() == 0) {
            G.hata = QStringLiteral("PDF dosya hata-Sql okunamadı..");
            return;
        }
        const QVariant content = silp.value(0, 2);
        // Content that arrives as text is turned back into bytes: Latin-1 maps each character up
        // to U+00FF to the one byte of the same value.
        const QByteArray bytes = content.metaType().id() == QMetaType::QByteArray ? content.toByteArray()
                                                                                  : content.toString().toLatin1();
        if (!QDir().mkpath(folder) || !writeFile(path, bytes) || !QFileInfo(path).isFile()) {
            G.hata = path + QStringLiteral(" bulunamadı-2");
            return;
        }
        G.son_pdf = QStringLiteral("file://") + path;
        // The "SQL " prefix tells a copy just fetched from the database from one found in the
        // cache, where the bare path is given.
        G.son_pdfyer = QStringLiteral("SQL ") + path;
        return;
    }
    const QString link = ref.trimmed();
    // At least two characters must precede the extension: "a.pdf" has 5 characters and is passed
    // over, "ab.pdf" is taken. The link is handed on as it is, without being opened.
    if (link.size() > 5 && link.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        G.son_pdf = link;
        G.son_pdfyer = link;
    }
}

}  // namespace sinav
