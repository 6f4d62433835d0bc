#pragma once
// Student photos: one picture file a student in the working folder's "fotograflar", named
// after the row's rec_no with the extension ".jpg" (a chosen JPEG, GIF or PNG file is
// copied under that name unchanged).

#include <QString>

namespace students {

inline const QString kPhotoSaveFailed = QStringLiteral("Fotoğraf dosyası kaydedilemedi");

// The photo file of a student (it need not exist); empty for a rec_no below 1.
QString photoPath(qint64 recNo);

// Copies `chosen` over the student's photo through a temporary file that is renamed only
// when every byte was written, so a failure keeps the old photo. Choosing the photo file
// itself changes nothing. False when the file could not be read or written.
bool storeStudentPhoto(const QString& chosen, qint64 recNo);

}  // namespace students
