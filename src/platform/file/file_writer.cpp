/*
 * Writes files by way of QSaveFile, which keeps the bytes in a temporary file until commit()
 * renames it over the target. open() prepares the folder and the file, put() and the QIODevice
 * calls end in writeData(), and then commit() or cancel() closes both layers. The first failure is
 * remembered in failed_ and error_, and from then on writes and commit() refuse. The two helper
 * functions run this sequence for a byte array and for an existing file.
 */
#include "platform/file/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

QString shortWrite() { return QStringLiteral("dosya tam yazılamadı (disk dolu olabilir)"); }

}  // namespace

FileWriter::FileWriter(const QString& path) : path_(path), file_(path) {}

FileWriter::~FileWriter() { cancel(); }

bool FileWriter::open(OpenMode mode)
{
    failed_ = false;
    error_.clear();
    // ReadWrite contains the WriteOnly bit, so the second test is needed to refuse it.
    if (!(mode & WriteOnly) || (mode & ReadOnly)) {
        setFailure(QStringLiteral("yalnız yazmak için açılabilir"));
        return false;
    }
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        setFailure(QStringLiteral("klasör oluşturulamadı: ") + folder);
        return false;
    }
    // Unbuffered: each write reaches the file at once, so its count says what the disk took.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        setFailure(file_.errorString());
        return false;
    }
    return QIODevice::open(WriteOnly | Unbuffered);
}

void FileWriter::setFailure(const QString& why)
{
    // Keeps the first reason, since later failures are usually just its consequences.
    if (!failed_) error_ = why;
    failed_ = true;
}

qint64 FileWriter::writeData(const char* data, qint64 len)
{
    if (failed_ || !file_.isOpen()) return -1;
    qint64 done = 0;
    // A partial write is continued from where it stopped; a write that takes nothing counts as a
    // failure, or the loop would never end.
    while (done < len) {
        const qint64 n = file_.write(data + done, len - done);
        if (n <= 0) {
            setFailure(file_.error() == QFileDevice::NoError || n == 0 ? shortWrite() : file_.errorString());
            return -1;
        }
        done += n;
    }
    return done;
}

bool FileWriter::put(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return !failed_ && isOpen();
    return write(bytes) == bytes.size() && !failed_;
}

bool FileWriter::commit()
{
    if (!file_.isOpen()) {
        // After a failed open() the reason is already set and is kept.
        if (!failed_) setFailure(QStringLiteral("dosya açılmadı"));
        QIODevice::close();
        return false;
    }
    if (failed_) {
        cancel();
        return false;
    }
    QIODevice::close();
    if (!file_.commit()) {
        setFailure(file_.errorString().isEmpty() ? shortWrite() : file_.errorString());
        return false;
    }
    return true;
}

void FileWriter::cancel()
{
    if (file_.isOpen()) {
        file_.cancelWriting();
        // QSaveFile offers no public close(), so commit() is what ends it here.
        file_.commit();  // with writing cancelled this only drops the temporary file
    }
    if (isOpen()) QIODevice::close();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    FileWriter out(path);
    // When open() or put() fails, commit() is skipped and the destructor of `out` drops the
    // temporary file.
    const bool ok = out.open() && out.put(bytes) && out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

bool copyWholeFile(const QString& from, const QString& to, QString* error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = in.errorString();
        return false;
    }
    FileWriter out(to);
    if (!out.open()) {
        if (error) *error = out.error();
        return false;
    }
    QByteArray chunk;
    while (!in.atEnd()) {
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error) *error = in.errorString();
            // Returning without commit() leaves the target untouched.
            return false;
        }
        // The failed write is remembered, so the commit() below returns false and gives its
        // reason.
        if (!out.put(chunk)) break;
    }
    const bool ok = out.commit();
    if (!ok && error) *error = out.error();
    return ok;
}

}  // namespace platform
