#include "platform/report/document.h"

#include "platform/report/layout.h"

#include <QFontDatabase>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

namespace platform::report {

namespace {
const QString kDefaultFamily = QStringLiteral("DejaVu Sans");
}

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
    f.setPointSizeF(pointSize > 0 ? pointSize : (spec.size > 0 ? spec.size : 10));
    f.setBold(spec.style & FontStyle::Bold);
    f.setItalic(spec.style & FontStyle::Italic);
    f.setUnderline(spec.style & FontStyle::Underline);
    f.setStrikeOut(spec.style & FontStyle::StrikeOut);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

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
    if (ok && n >= 0 && n <= 0xFFFFFF) return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
    QColor c = QColor::fromString(t);
    return c.isValid() ? c : fallback;
}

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
    if (w > h)
        return QPageLayout(QPageSize(QSizeF(h, w), QPageSize::Inch), QPageLayout::Landscape, QMarginsF());
    return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Inch), QPageLayout::Portrait, QMarginsF());
}

void Document::paintPage(QPainter& p, int page, const QRectF& target) const
{
    if (page < 0 || page >= pageCount() || paper_.width() <= 0) return;
    const double s = target.width() / paper_.width();
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72;
    auto map = [&](QPointF pt) { return QPointF(target.x() + pt.x() * s, target.y() + pt.y() * s); };
    auto mapRect = [&](const QRectF& r) {
        return QRectF(target.x() + r.x() * s, target.y() + r.y() * s, r.width() * s, r.height() * s);
    };

    std::vector<QFont> fonts;
    fonts.reserve(fonts_.size());
    for (const FontSpec& f : fonts_) fonts.push_back(reportFont(f, f.size * kUnitsPerPoint * s * 72.0 / dpi));

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    int currentFont = -1;
    QColor currentPen;
    for (const Op& op : pages_[size_t(page)]) {
        switch (op.kind) {
        case Op::Text:
            if (op.font != currentFont) {
                p.setFont(fonts[size_t(op.font)]);
                currentFont = op.font;
            }
            if (op.color != currentPen || p.pen().style() == Qt::NoPen) {
                p.setPen(op.color);
                currentPen = op.color;
            }
            p.drawText(map(op.pos), op.text);
            break;
        case Op::Line: {
            if (!op.color.isValid()) break;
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

bool Document::paintAll(QPagedPaintDevice& device, QString* error, const std::function<bool(int, int)>& progress) const
{
    QPainter p;
    if (!p.begin(&device)) {
        if (error) *error = QStringLiteral("Çıktı aygıtı açılamadı.");
        return false;
    }
    const double dpiX = device.logicalDpiX();
    const QRectF target(0, 0, paper_.width() * dpiX / kUnitsPerInch, paper_.height() * dpiX / kUnitsPerInch);
    const int n = qMax(pageCount(), 1);
    for (int i = 0; i < n; ++i) {
        if (progress && !progress(i, n)) {
            p.end();
            if (error) *error = QStringLiteral("Rapor iptal edildi.");
            return false;
        }
        if (i > 0 && !device.newPage()) {
            p.end();
            if (error) *error = QStringLiteral("Çıktıya yeni sayfa eklenemedi.");
            return false;
        }
        paintPage(p, i, target);
    }
    if (!p.end()) {
        if (error) *error = QStringLiteral("Çıktı tamamlanamadı.");
        return false;
    }
    return true;
}

bool Document::writePdf(const QString& path, QString* error, const QString& title,
                        const std::function<bool(int, int)>& progress) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(pageLayout());
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("kurum"));
        if (!title.isEmpty()) writer.setTitle(title);
        QString why;
        if (!paintAll(writer, &why, progress)) {
            file.cancelWriting();
            if (error) *error = why == QStringLiteral("Rapor iptal edildi.")
                                    ? why
                                    : QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, why);
            return false;
        }
    }
    if (!file.commit()) {
        if (error) *error = QStringLiteral("PDF dosyası yazılamadı: %1 (%2)").arg(path, file.errorString());
        return false;
    }
    return true;
}

QString Document::pageText(int page) const
{
    QStringList lines;
    if (page < 0 || page >= pageCount()) return {};
    for (const Op& op : pages_[size_t(page)])
        if (op.kind == Op::Text) lines << op.text;
    return lines.join(u'\n');
}

}  // namespace platform::report
