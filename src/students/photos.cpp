#include "students/photos.h"

#include "core/install_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace students {

QString photoPath(qint64 recNo)
{
    if (recNo <= 0) return {};
    return core::workPath(QStringLiteral("fotograflar/") + QString::number(recNo) + QStringLiteral(".jpg"));
}

bool storeStudentPhoto(const QString& chosen, qint64 recNo)
{
    const QString target = photoPath(recNo);
    if (target.isEmpty()) return false;
    if (QFileInfo(chosen).absoluteFilePath() == QFileInfo(target).absoluteFilePath()) return true;
    QFile in(chosen);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray data = in.readAll();
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

}  // namespace students
