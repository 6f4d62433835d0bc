#pragma once
// The one way the program writes a file. The bytes go to a temporary file beside the target,
// unbuffered, and every write's count is checked (a full disk takes part of a write without
// an error); only commit() puts the new file in place of the old one. Whatever fails (open,
// a short write, the rename), the old file stays as it was, no temporary file is left, and
// commit() returns false with the reason in error().
//
// It is a QIODevice, so a QPdfWriter, a QTextStream or a QImageWriter can write through it.

#include <QByteArray>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

namespace platform {

class FileWriter : public QIODevice {
public:
    explicit FileWriter(const QString& path);
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Opens for writing (the folder is made when missing). False: error() says why.
    bool open(OpenMode mode = WriteOnly) override;
    // Writes `bytes` whole or fails; once a write has failed, every later one fails too.
    bool put(const QByteArray& bytes);
    // Puts the new file in place of the old one; false (and the old file kept) when anything
    // written was cut or the rename failed.
    bool commit();
    // Drops what was written; the old file stays.
    void cancel();
    bool failed() const { return failed_; }
    QString error() const { return error_; }
    QString path() const { return path_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override;

private:
    void setFailure(const QString& why);

    QString path_;
    QSaveFile file_;
    bool failed_ = false;
    QString error_;
};

// `bytes` as the whole file at `path`; false (and the old file kept) on any failure, with
// the reason in `error`.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// A copy of the file `from` at `to`, the same way.
bool copyWholeFile(const QString& from, const QString& to, QString* error = nullptr);

}  // namespace platform
