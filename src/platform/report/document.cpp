/*
 * Keeps a report's pages as lists of drawing operations in a temporary spool file and paints them
 * back on demand. appendPage() stores the pictures first and then a page record holding their
 * offsets; loadPage() reverses this. Drawing goes through paintWith(), which scales page units to
 * the target, while PageWriter adds page breaks for a paged device and PdfOutput adds the PDF file
 * around that. Page-total marks stay in the spooled text and are filled in from pageTotal_ when a
 * page is drawn or its text is read.
 */
#include "platform/report/document.h"

#include "platform/report/layout.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include "platform/file/file_writer.h"
#include <QTemporaryFile>
#include <QtEndian>
#include <optional>

namespace platform::report {

namespace {
const QString kDefaultFamily = QStringLiteral("DejaVu Sans");
}

// Matches the face against the installed families without regard to case and returns the installed
// spelling, or the default family when there is none. Misses are cached as well, so a font
// installed later is not noticed for a face already asked for. The cache has no lock, so calls
// must not overlap on several threads.
QString fontFamilyFor(const QString& face)
{
    static QHash<QString, QString> cache;
    const QString f = face.trimmed();
    if (f.isEmpty()) return kDefaultFamily;
    auto it = cache.constFind(f);
    if (it != cache.constEnd()) return *it;
    QString family = kDefaultFamily;
    const QStringList families = QFontDatabase::families();
    for (const QString& known : families)
        if (known.compare(f, Qt::CaseInsensitive) == 0) { family = known; break; }
    cache.insert(f, family);
    return family;
}

QFont reportFont(const FontSpec& spec, double pointSize)
{
    QFont f(spec.family.isEmpty() ? kDefaultFamily : spec.family);
    // An explicit pointSize wins, then the size in the spec, then 10 points.
    f.setPointSizeF(pointSize > 0 ? pointSize : (spec.size > 0 ? spec.size : 10));
    f.setBold(spec.style & FontStyle::Bold);
    f.setItalic(spec.style & FontStyle::Italic);
    f.setUnderline(spec.style & FontStyle::Underline);
    f.setStrikeOut(spec.style & FontStyle::StrikeOut);
    // Without shaping, hinting and kerning a text's width stays in proportion to its size, so
    // widths measured at one resolution hold at another.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// Tries the notations in turn: "none" gives an invalid colour, which paintWith() takes as no line
// or no fill; then rgb(r,g,b), a plain number, and finally a name or #hex form known to Qt. Empty
// or unreadable text gives the fallback.
QColor parseColor(const QString& text, const QColor& fallback)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return fallback;
    if (t.compare(u"none", Qt::CaseInsensitive) == 0) return QColor();
    static const QRegularExpression rgb(QStringLiteral("^rgb\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    auto m = rgb.match(t);
    if (m.hasMatch())
        return QColor(qBound(0, m.captured(1).toInt(), 255), qBound(0, m.captured(2).toInt(), 255),
                      qBound(0, m.captured(3).toInt(), 255));
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // The lowest byte is red: 255 gives red and 16711680 (0xFF0000) gives blue, the reverse of the
    // #rrggbb order.
    if (ok && n >= 0 && n <= 0xFFFFFF) return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
    QColor c = QColor::fromString(t);
    return c.isValid() ? c : fallback;
}


// The image is never drawn on; it only lends its resolution to font metrics. Qt stores that in
// dots per metre, hence the division by 0.0254: 254 dpi would be 10000.
QPaintDevice* measureDevice()
{
    static QImage image = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        i.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return i;
    }();
    return &image;
}

namespace {

const QString kCancelled = QStringLiteral("Rapor iptal edildi.");
constexpr int kImageCache = 16;   // pictures decoded from the spool kept at a time

// Turns each size into page units, then device pixels through `scale`, then back into points at
// the device's dpi, because the painter converts points to pixels with that dpi itself. Half the
// target width at the same dpi thus gives half the point size.
std::vector<QFont> scaledFonts(const std::vector<FontSpec>& specs, double scale, double dpi)
{
    std::vector<QFont> fonts;
    fonts.reserve(specs.size());
    for (const FontSpec& f : specs) fonts.push_back(reportFont(f, f.size * kUnitsPerPoint * scale * 72.0 / dpi));
    return fonts;
}

}  // namespace

// The spool: a temporary file of records (a 32-bit length, then the bytes): pages, and each
// picture once. Only the offsets of the pages stay in memory.
struct Document::Spool {
    // Opened by the first append(), so a document without pages makes no file; QTemporaryFile
    // removes it when the spool is destroyed.
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/kurum-rapor-XXXXXX")};
    bool opened = false;
    // End of the last complete record, and the place where the next one starts.
    qint64 size = 0;
    std::vector<qint64> pages;
    QHash<QString, qint64> images;                 // picture file -> offset of its bytes
    // Stays valid as pages are added, because a stored record is not rewritten.
    int cachedPage = -1;                           // the page read last
    std::vector<Op> cached;
    QHash<qint64, QImage> decoded;                 // pictures read back lately
    // Metrics by font index, filled by opText() when first needed.
    std::vector<std::optional<QFontMetricsF>> measures;

    bool append(const QByteArray& bytes, qint64* offset, QString* error)
    {
        auto fail = [&] {
            if (error)
                *error = QStringLiteral("Rapor sayfaları geçici dosyaya yazılamadı: %1 (%2)")
                             .arg(file.fileName(), file.errorString());
            return false;
        };
        if (!opened) {
            if (!file.open()) return fail();
            opened = true;
        }
        // Reading moves the file position, so each append seeks to the end of the records first.
        // This also overwrites what a failed append left behind.
        if (!file.seek(size)) return fail();
        const quint32 length = qToLittleEndian(quint32(bytes.size()));
        if (file.write(reinterpret_cast<const char*>(&length), 4) != 4) return fail();
        if (file.write(bytes) != bytes.size()) return fail();
        *offset = size;
        // Advanced only after both writes succeeded. A 10-byte record at offset 0 puts the next
        // one at 14.
        size += 4 + bytes.size();
        return true;
    }

    // Gives an empty array for an offset or length that reaches past the stored records, and for a
    // failed seek or read. The caller has to treat empty as failure.
    QByteArray read(qint64 offset)
    {
        if (!opened || offset < 0 || offset + 4 > size || !file.seek(offset)) return {};
        quint32 length = 0;
        if (file.read(reinterpret_cast<char*>(&length), 4) != 4) return {};
        length = qFromLittleEndian(length);
        if (offset + 4 + qint64(length) > size) return {};
        return file.read(length);
    }
};

Document::Document() : spool_(std::make_unique<Spool>()) {}

Document::Document(QSizeF paperSize) : paper_(paperSize), spool_(std::make_unique<Spool>()) {}

Document::~Document() = default;

// Leaves the source without a spool, which is why pageCount() and appendPage() allow for a null
// one.
Document::Document(Document&& o) noexcept
    : paper_(o.paper_), fonts_(std::move(o.fonts_)), pageTotal_(o.pageTotal_), spool_(std::move(o.spool_))
{
}

Document& Document::operator=(Document&& o) noexcept
{
    paper_ = o.paper_;
    fonts_ = std::move(o.fonts_);
    pageTotal_ = o.pageTotal_;
    // The spools change places, so the old one lives on in the source until that is destroyed or
    // reused.
    spool_.swap(o.spool_);
    return *this;
}

// Equal specs share one index. New ones go at the end, so indexes already stored in ops keep their
// meaning.
int Document::fontIndex(const FontSpec& spec)
{
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == spec) return int(i);
    fonts_.push_back(spec);
    return int(fonts_.size()) - 1;
}

QPageLayout Document::pageLayout() const
{
    const double w = paper_.width() / kUnitsPerInch;
    const double h = paper_.height() / kUnitsPerInch;
    // QPageSize wants the upright size and the orientation turns it: paper 11 inches wide and 8.5
    // high is passed as 8.5 x 11, Landscape.
    if (w > h)
        return QPageLayout(QPageSize(QSizeF(h, w), QPageSize::Inch), QPageLayout::Landscape, QMarginsF());
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Inch), QPageLayout::Portrait, QMarginsF());
}

int Document::pageCount() const { return spool_ ? int(spool_->pages.size()) : 0; }

// The page counts only once its record is written, so a failure leaves the page count as it was.
// Pictures stored before the failure remain and can be reused through their keys.
bool Document::appendPage(const std::vector<Op>& ops, QString* error)
{
    if (!spool_) spool_ = std::make_unique<Spool>();
    Spool& s = *spool_;
    // -1 marks an op without a picture; loadPage() relies on it.
    std::vector<qint64> pictures(ops.size(), -1);
    for (size_t i = 0; i < ops.size(); ++i) {
        const Op& op = ops[i];
        if (op.kind != Op::Image || op.image.isNull()) continue;
        if (!op.imageKey.isEmpty()) {
            auto it = s.images.constFind(op.imageKey);
            // A picture with a key, such as a logo on each page, is written once and shared by
            // offset. Without a key it is written for each op.
            if (it != s.images.constEnd()) { pictures[i] = *it; continue; }
        }
        // The original file bytes are preferred; only a picture without them is encoded, as PNG,
        // which loses nothing.
        QByteArray bytes = op.imageData;
        if (bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            op.image.save(&buffer, "PNG");
        }
        if (!s.append(bytes, &pictures[i], error)) return false;
        if (!op.imageKey.isEmpty()) s.images.insert(op.imageKey, pictures[i]);
    }
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << quint32(ops.size());
        for (size_t i = 0; i < ops.size(); ++i) {
            const Op& op = ops[i];
            // The order and widths of these fields must match the reading in loadPage() exactly,
            // so change both together. The picture's key and original bytes are not stored, so an
            // op read back has only the decoded image.
            out << quint8(op.kind) << qint32(op.font) << op.pos << op.end << op.rect << op.color << op.fill
                << op.penWidth << qint32(op.curvature) << op.keepAspect << op.pageTotal << quint8(op.align)
                << op.boxLeft << op.boxWidth << op.text << qint64(pictures[i]);
        }
    }
    qint64 offset = 0;
    if (!s.append(bytes, &offset, error)) return false;
    s.pages.push_back(offset);
    return true;
}

QImage Document::spooledImage(qint64 offset) const
{
    Spool& s = *spool_;
    auto it = s.decoded.constFind(offset);
    if (it != s.decoded.constEnd()) return *it;
    QImage img = QImage::fromData(s.read(offset));
    // The cache is emptied as a whole when a 17th picture comes. Ops already holding an image are
    // unaffected, since QImage shares its pixels by reference count.
    if (s.decoded.size() >= kImageCache) s.decoded.clear();
    s.decoded.insert(offset, img);
    return img;
}

// A read failure looks like an empty page here; loadPage() tells the two apart.
std::vector<Op> Document::page(int index) const
{
    std::vector<Op> ops;
    loadPage(index, &ops, nullptr);
    return ops;
}

bool Document::loadPage(int index, std::vector<Op>* out, QString* error) const
{
    out->clear();
    // An index out of range is no error: the list is empty and the result is true.
    if (index < 0 || index >= pageCount()) return true;
    Spool& s = *spool_;
    if (s.cachedPage == index) {
        *out = s.cached;
        return true;
    }
    std::vector<Op>& ops = *out;
    const QByteArray bytes = s.read(s.pages[size_t(index)]);
    // Even a page without ops has its 4-byte count, so an empty result can only be a failed read.
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("Rapor sayfaları geçici dosyadan okunamadı: %1 (%2)")
                         .arg(s.file.fileName(), s.file.errorString());
        return false;
    }
    QDataStream in(bytes);
    quint32 n = 0;
    in >> n;
    // Capped at 65536 so that a damaged count can't ask for a huge block at once; a longer page
    // still grows as it is read.
    ops.reserve(qMin<quint32>(n, 1u << 16));
    for (quint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i) {
        Op op;
        quint8 kind = 0, align = 0;
        qint32 font = 0, curvature = 0;
        qint64 picture = -1;
        in >> kind >> font >> op.pos >> op.end >> op.rect >> op.color >> op.fill >> op.penWidth >> curvature
            >> op.keepAspect >> op.pageTotal >> align >> op.boxLeft >> op.boxWidth >> op.text >> picture;
        op.kind = Op::Kind(kind);
        op.font = font;
        op.curvature = curvature;
        op.align = Align(align);
        if (op.kind == Op::Image && picture >= 0) op.image = spooledImage(picture);
        ops.push_back(std::move(op));
    }
    // The record ended early or was damaged. The ops read so far are dropped instead of being
    // shown as a whole page.
    if (in.status() != QDataStream::Ok) {
        ops.clear();
        if (error) *error = QStringLiteral("Rapor sayfaları geçici dosyadan okunamadı: %1").arg(s.file.fileName());
        return false;
    }
    // Cached only after a complete read, so a failed page is tried again next time.
    s.cachedPage = index;
    s.cached = ops;
    return true;
}

// Text without a page-total mark comes back unchanged at its stored position. Filling in the total
// changes the width, so right-aligned and centred text is placed anew within its box.
QString Document::opText(const Op& op, double* x) const
{
    if (x) *x = op.pos.x();
    if (!op.pageTotal) return op.text;
    QString text = op.text;
    text.replace(QChar(kPageTotalMark), QString::number(pageTotal_));
    if (x && spool_ && op.align != Align::Left && op.font >= 0 && size_t(op.font) < fonts_.size()) {
        auto& measures = spool_->measures;
        // Fonts may have been added since the last call; resizing keeps the metrics already made.
        if (measures.size() < fonts_.size()) measures.resize(fonts_.size());
        auto& m = measures[size_t(op.font)];
        if (!m) m.emplace(reportFont(fonts_[size_t(op.font)]), measureDevice());
        // Converts the width from pixels of the measuring device to page units. With boxLeft 100,
        // boxWidth 200 and a width of 50, right-aligned text starts at 250 and centred text at
        // 175.
        const double w = m->horizontalAdvance(text) * kUnitsPerInch / kMeasureDpi;
        *x = op.align == Align::Right ? op.boxLeft + op.boxWidth - w : op.boxLeft + (op.boxWidth - w) / 2;
    }
    return text;
}

namespace {

// `fonts` must be scaled for this target and follow the order of the document's font list, as ops
// refer to them by index. The painter's state is restored at the end.
void paintWith(QPainter& p, const Document& doc, const std::vector<Op>& ops, const QRectF& target,
               const std::vector<QFont>& fonts)
{
    // One factor, taken from the width, serves both axes, so the page keeps its proportions even
    // if the target's height differs.
    const double s = target.width() / doc.paperSize().width();
    auto map = [&](QPointF pt) { return QPointF(target.x() + pt.x() * s, target.y() + pt.y() * s); };
    auto mapRect = [&](const QRectF& r) {
        return QRectF(target.x() + r.x() * s, target.y() + r.y() * s, r.width() * s, r.height() * s);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    int currentFont = -1;
    QColor currentPen;
    for (const Op& op : ops) {
        switch (op.kind) {
        case Op::Text: {
            // Skips text whose index has no font in the list.
            if (op.font < 0 || size_t(op.font) >= fonts.size()) break;
            if (op.font != currentFont) {
                p.setFont(fonts[size_t(op.font)]);
                currentFont = op.font;
            }
            // Lines and boxes change the painter's pen behind currentPen and reset it to an
            // invalid colour, so the next text sets its own pen again.
            if (op.color != currentPen || p.pen().style() == Qt::NoPen) {
                p.setPen(op.color);
                currentPen = op.color;
            }
            if (op.pageTotal) {
                double x = 0;
                const QString text = doc.opText(op, &x);
                p.drawText(map(QPointF(x, op.pos.y())), text);
            } else {
                p.drawText(map(op.pos), op.text);
            }
            break;
        }
        case Op::Line: {
            if (!op.color.isValid()) break;
            // A width of 0 gives Qt's cosmetic pen, one device pixel wide at any scale.
            QPen pen(op.color, qMax(op.penWidth * s, 0.0));
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            currentPen = QColor();
            p.drawLine(map(op.pos), map(op.end));
            break;
        }
        case Op::Box: {
            const QRectF r = mapRect(op.rect);
            if (op.color.isValid()) {
                QPen pen(op.color, qMax(op.penWidth * s, 0.0));
                pen.setJoinStyle(Qt::MiterJoin);
                p.setPen(pen);
            } else {
                p.setPen(Qt::NoPen);
            }
            currentPen = QColor();
            p.setBrush(op.fill.isValid() ? QBrush(op.fill) : QBrush(Qt::NoBrush));
            if (op.curvature >= 99) {
                p.drawEllipse(r);
            } else if (op.curvature > 0) {
                // Curvature runs from 0, square corners, to 99, an ellipse. A 100 x 40 box with
                // curvature 50 gets a radius of 20 * 50 / 99, about 10.1.
                const double radius = qMin(r.width(), r.height()) / 2.0 * op.curvature / 99.0;
                p.drawRoundedRect(r, radius, radius);
            } else {
                p.drawRect(r);
            }
            p.setBrush(Qt::NoBrush);
            break;
        }
        case Op::Image: {
            if (op.image.isNull()) break;
            QRectF r = mapRect(op.rect);
            if (op.keepAspect) {
                // Fits the picture inside the box and centres it: 200 x 100 pixels in a 100 x 100
                // box become 100 x 50, moved down by 25.
                QSizeF sz = QSizeF(op.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                r = QRectF(r.x() + (r.width() - sz.width()) / 2, r.y() + (r.height() - sz.height()) / 2, sz.width(),
                           sz.height());
            }
            p.drawImage(r, op.image);
            break;
        }
        }
    }
    p.restore();
}

}  // namespace

void Document::paintOps(QPainter& p, const std::vector<Op>& ops, const QRectF& target) const
{
    // The scale divides by the paper width, so a document without a size paints nothing.
    if (paper_.width() <= 0) return;
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72;
    paintWith(p, *this, ops, target, scaledFonts(fonts_, target.width() / paper_.width(), dpi));
}

void Document::paintPage(QPainter& p, int page, const QRectF& target) const
{
    if (page < 0 || page >= pageCount()) return;
    paintOps(p, this->page(page), target);
}

// Progress gets the zero-based page and the total before each page is painted, and returning false
// cancels. Pages painted by then stay on the device.
bool Document::paintAll(QPagedPaintDevice& device, QString* error, const std::function<bool(int, int)>& progress) const
{
    PageWriter writer(device, *this);
    const int n = pageCount();
    std::vector<Op> ops;
    for (int i = 0; i < n; ++i) {
        if (progress && !progress(i, n)) {
            // Ends the painter, so the device is left in a closed state after a cancel.
            writer.finish();
            if (error) *error = kCancelled;
            return false;
        }
        if (!loadPage(i, &ops, error) || !writer.write(ops, error)) return false;
    }
    return writer.finish(error);
}

bool Document::writePdf(const QString& path, QString* error, const QString& title,
                        const std::function<bool(int, int)>& progress) const
{
    PdfOutput pdf(path, *this, title);
    const int n = pageCount();
    std::vector<Op> ops;
    for (int i = 0; i < n; ++i) {
        if (progress && !progress(i, n)) {
            if (error) *error = kCancelled;
            // Leaving without commit() lets the destructor of `pdf` drop the unfinished file, so
            // an earlier PDF at this path stays. The error return below works the same way.
            return false;
        }
        if (!loadPage(i, &ops, error) || !pdf.write(ops, error)) return false;
    }
    return pdf.commit(error);
}

// Lists text ops in the order they were stored, one per line, with page totals filled in.
QString Document::pageText(int page) const
{
    QStringList lines;
    if (page < 0 || page >= pageCount()) return {};
    for (const Op& op : this->page(page))
        if (op.kind == Op::Text) lines << opText(op);
    return lines.join(u'\n');
}

// ---- page writer -------------------------------------------------------------------------

PageWriter::PageWriter(QPagedPaintDevice& device, const Document& doc) : device_(device), doc_(doc) {}

PageWriter::~PageWriter()
{
    // The painter has to end while its device still exists, so the device must outlive this
    // writer.
    if (painter_ && painter_->isActive()) painter_->end();
}

bool PageWriter::begin(QString* error)
{
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(&device_)) {
        failed_ = true;
        if (error) *error = QStringLiteral("Çıktı aygıtı açılamadı.");
        return false;
    }
    const QSizeF paper = doc_.paperSize();
    const double dpiX = device_.logicalDpiX();
    // Both sides use the horizontal dpi, in keeping with the single scale factor of paintWith().
    target_ = QRectF(0, 0, paper.width() * dpiX / kUnitsPerInch, paper.height() * dpiX / kUnitsPerInch);
    if (paper.width() > 0)
        fonts_ = scaledFonts(doc_.fonts(), target_.width() / paper.width(), device_.logicalDpiY());
    return true;
}

bool PageWriter::write(const std::vector<Op>& ops, QString* error)
{
    if (failed_) {
        if (error) *error = QStringLiteral("Çıktı aygıtı açılamadı.");
        return false;
    }
    // The painter starts with the first page, not in the constructor, so that a failure can be
    // reported to the caller.
    if (!painter_ && !begin(error)) return false;
    // The device is already on its first page when the painter begins; asking for a new one then
    // would leave a blank page in front.
    if (pages_ > 0 && !device_.newPage()) {
        failed_ = true;
        if (error) *error = QStringLiteral("Çıktıya yeni sayfa eklenemedi.");
        return false;
    }
    // Fonts added since the painter opened (none in a report run) are scaled like the rest.
    if (fonts_.size() < doc_.fonts().size() && doc_.paperSize().width() > 0)
        fonts_ = scaledFonts(doc_.fonts(), target_.width() / doc_.paperSize().width(), device_.logicalDpiY());
    if (doc_.paperSize().width() > 0) paintWith(*painter_, doc_, ops, target_, fonts_);
    ++pages_;
    return true;
}

bool PageWriter::finish(QString* error)
{
    if (failed_) {
        if (error) *error = QStringLiteral("Çıktı aygıtı açılamadı.");
        return false;
    }
    // With no page written, the painter is still begun and ended, so the device gets a complete
    // job.
    if (!painter_ && !begin(error)) return false;
    // An inactive painter was ended before, so calling finish() again does no harm.
    if (painter_->isActive() && !painter_->end()) {
        if (error) *error = QStringLiteral("Çıktı tamamlanamadı.");
        return false;
    }
    return true;
}

// ---- PDF output --------------------------------------------------------------------------

PdfOutput::PdfOutput(const QString& path, const Document& doc, const QString& title)
    : path_(path), doc_(doc), title_(title)
{
}

PdfOutput::~PdfOutput()
{
    // file_ is null after a commit or a failed open. Otherwise the painter goes first, then the
    // PDF writer, which still writes to the file, and only then is the file cancelled.
    if (!file_) return;
    pages_.reset();
    writer_.reset();
    file_->cancel();
}

bool PdfOutput::fail(QString* error, const QString& why)
{
    if (error) *error = QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path_, why);
    return false;
}

bool PdfOutput::open(QString* error)
{
    file_ = std::make_unique<FileWriter>(path_);
    if (!file_->open()) {
        const QString why = file_->error();
        // Clearing file_ makes the next write() or commit() try to open again, instead of using a
        // writer that was never made.
        file_.reset();
        return fail(error, why);
    }
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    // The layout and the resolution must be set before the painter begins, since PageWriter
    // computes its target and font sizes from them.
    writer_->setPageLayout(doc_.pageLayout());
    writer_->setResolution(1200);
    writer_->setCreator(QStringLiteral("kurum"));
    if (!title_.isEmpty()) writer_->setTitle(title_);
    pages_ = std::make_unique<PageWriter>(*writer_, doc_);
    return true;
}

bool PdfOutput::write(const std::vector<Op>& ops, QString* error)
{
    if (!file_ && !open(error)) return false;
    QString why;
    if (!pages_->write(ops, &why)) return fail(error, why);
    return true;
}

bool PdfOutput::commit(QString* error)
{
    // Opens the file if no page was written, so a document without pages still produces a PDF.
    if (!file_ && !open(error)) return false;
    QString why;
    if (!pages_->finish(&why)) return fail(error, why);
    // finish() has written the end of the PDF; painter and writer are released before the file
    // they point to is closed. A write cut short at any point is remembered by FileWriter, so the
    // commit below fails and the old file stays.
    pages_.reset();
    writer_.reset();
    const bool ok = file_->commit();
    // Copied out because the reset on the next line destroys the FileWriter that holds it.
    const QString errorText = file_->error();
    file_.reset();
    if (!ok) return fail(error, errorText);
    return true;
}

}  // namespace platform::report
