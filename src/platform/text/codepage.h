#pragma once
// Code page 1254 (Windows Turkish): optical-reader files and fixed-width exports.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace platform {

// Characters that code page 1254 cannot hold become '?'; `lossless` says whether any did.
QByteArray encode1254(QStringView text, bool* lossless = nullptr);
// Every byte has a character: the seven unassigned codes of 0x80..0x9F read as the control
// character of the same number, as the system converter reads them.
QString decode1254(QByteArrayView bytes);
// The reading of an optical reader's field: a code the page leaves unassigned becomes U+FFFD
// and NUL a blank; every other byte reads as decode1254 reads it.
QString decode1254Field(QByteArrayView bytes);
// The same into `out`, which holds room for bytes.size() characters.
void decode1254Into(QByteArrayView bytes, QChar* out);

}  // namespace platform
