#pragma once
// The exam PDF pool (wwpdf3): its list, upload and replace, and PDFDOSYABAK, which turns a
// PDF reference in havuz_ad into what the preview shows (son_pdf, son_pdfyer).
//
// Pool files are cached in the folder "pdfcache" of the working folder under names made of
// the row's rec_no and its id16 (which every upload and replace writes afresh), never of
// the stored file name: a replaced booklet gets a new cache name and so never shows stale.

#include <QString>

namespace sinav {

inline constexpr int kPoolMaxFiles = 10;
inline constexpr qint64 kPoolMaxBytes = 8 * 1024 * 1024;
inline constexpr int kPoolNameMax = 50;
// Booklets behind a web link may be larger than the pool allows.
inline constexpr qint64 kLinkMaxBytes = 100 * 1024 * 1024;
inline constexpr int kLinkTimeoutSeconds = 60;

QString pdfCacheFolder();
// The cache file of a pool row.
QString pdfCacheName(qint64 recNo, const QString& id16);

// Reads rec_no and pdf_dosya of every pool row into cur_pdf (rec_no order). False with
// "PDF dosya hata" in g().hata when the read fails.
bool pdfList();

// Upload and replace; the message to show in `message`. `path` is the chosen file.
// Upload: refused when cur_pdf already holds kPoolMaxFiles lines, when the file is over
// 8 MB or is no PDF; on success a line with the new rec_no is appended to cur_pdf.
bool pdfUpload(const QString& path, QString* message);
// Replace the pool row of cur_pdf row `row`; on success the line takes the new name.
bool pdfReplace(int row, const QString& path, QString* message);
// The pool file name a chosen path gives: after its last separator, first 50, trimmed.
QString pdfPoolName(const QString& path);

// Reads g().havuz_ad; sets son_pdf ("file://" + cache path, the link itself, or "*"),
// son_pdfyer and g().hata ("*" when all went well, else the notice to show).
void PDFDOSYABAK();

}  // namespace sinav
