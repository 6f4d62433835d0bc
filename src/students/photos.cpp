#include "students/photos.h"

#include "core/install_settings.h"
#include "platform/file/file_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    // The old photo stays in place unless the new one is written whole.
    return platform::copyWholeFile(chosen, target);
}

}  // namespace students
