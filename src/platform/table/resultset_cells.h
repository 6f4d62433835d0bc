#pragma once
// What the result set's files share: how cells are kept (text bytes, blank and empty values)
// and how dates and texts are read into them. Only the result set's own files include this.

#include "platform/table/resultset.h"
#include "platform/text/turkish.h"

#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::cells {

inline bool usesText(ColumnType t) { return t == ColumnType::Text || t == ColumnType::Memo; }

inline std::int64_t dateToInt(const QDate& d) { return d.isValid() ? d.toJulianDay() : kEmptyDate; }
inline QDate intToDate(std::int64_t v) { return v == kEmptyDate ? QDate() : QDate::fromJulianDay(v); }
// A date-time cell keeps the local wall time it was given, as milliseconds from 1970-01-01
// 00:00 counted without any zone: reading its date, its time or its text needs no time-zone
// look-up, and the order of cells is the order of their wall times.
inline constexpr std::int64_t kDayMs = 86400000;
inline constexpr std::int64_t kEpochJulianDay = 2440588;  // 1970-01-01
inline std::int64_t wallTime(const QDate& d, const QTime& t)
{
    return (d.toJulianDay() - kEpochJulianDay) * kDayMs + t.msecsSinceStartOfDay();
}
inline std::int64_t dtToInt(const QDateTime& d)
{
    if (!d.isValid()) return kEmptyDate;
    if (d.timeSpec() != Qt::LocalTime) return dtToInt(d.toLocalTime());
    return wallTime(d.date(), d.time());
}
inline QDate dtDate(std::int64_t v)
{
    const std::int64_t day = v >= 0 ? v / kDayMs : -((-v + kDayMs - 1) / kDayMs);
    return QDate::fromJulianDay(kEpochJulianDay + day);
}
inline QTime dtTime(std::int64_t v)
{
    const std::int64_t ms = v % kDayMs;
    return QTime::fromMSecsSinceStartOfDay(int(ms < 0 ? ms + kDayMs : ms));
}
inline QDateTime intToDt(std::int64_t v) { return v == kEmptyDate ? QDateTime() : QDateTime(dtDate(v), dtTime(v)); }

// The texts the databases hand back, "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.zzz]]" (a blank or
// a "T" between), read without building a QDateTime; false for any other text.
inline bool parseWallTime(QStringView s, std::int64_t& out)
{
    auto digits = [&](qsizetype at, int n, int& v) {
        if (at + n > s.size()) return false;
        v = 0;
        for (int i = 0; i < n; ++i) {
            const char16_t c = s[at + i].unicode();
            if (c < u'0' || c > u'9') return false;
            v = v * 10 + (c - u'0');
        }
        return true;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0, ms = 0;
    if (!digits(0, 4, y) || s.size() < 10 || s[4] != u'-' || !digits(5, 2, mo) || s[7] != u'-' || !digits(8, 2, d))
        return false;
    qsizetype at = 10;
    if (at < s.size()) {
        if ((s[at] != u' ' && s[at] != u'T') || !digits(at + 1, 2, h) || at + 3 >= s.size() || s[at + 3] != u':' ||
            !digits(at + 4, 2, mi))
            return false;
        at += 6;
        if (at < s.size()) {
            if (s[at] != u':' || !digits(at + 1, 2, sec)) return false;
            at += 3;
            if (at < s.size()) {
                if (s[at] != u'.' || !digits(at + 1, 3, ms) || at + 4 != s.size()) return false;
                at += 4;
            }
        }
    }
    const QDate date(y, mo, d);
    if (!date.isValid() || !QTime::isValid(h, mi, sec, ms)) return false;
    out = wallTime(date, QTime(h, mi, sec, ms));
    return true;
}

inline QDate parseDate(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty() || t == QLatin1String("/  /")) return {};
    if (std::int64_t v; parseWallTime(t, v)) return dtDate(v);
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd.MM.yyyy", "d.M.yyyy"}) {
        QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid()) return d;
    }
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid()) return dt.date();
    return {};
}

inline QDateTime parseDateTime(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty()) return {};
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime::fromString(t, QStringLiteral("dd/MM/yyyy  HH:mm:ss"));
    if (!dt.isValid()) {
        QDate d = parseDate(t);
        if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}


// The start of a text cell that holds no bytes: an empty text, or null.
inline constexpr std::uint32_t kNoText = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint32_t kNullText = kNoText - 1;
inline constexpr std::size_t kMaxTextBytes = kNullText - 1;

// What a blank (appended, never written) cell of a number-keeping column holds.
inline constexpr std::int64_t blankNumber(ColumnType t)
{
    return t == ColumnType::Date || t == ColumnType::DateTime ? kEmptyDate : 0;
}

// Cell bytes: a length in 7-bit groups, then the text, each UTF-16 unit as UTF-8 on its own
// (1 to 3 bytes; a surrogate is kept as it is, so nothing written is ever changed).
inline std::size_t lengthSize(std::size_t n)
{
    std::size_t k = 1;
    while (n >= 0x80) { n >>= 7; ++k; }
    return k;
}

inline char* putLength(char* p, std::size_t n)
{
    while (n >= 0x80) { *p++ = char(0x80 | (n & 0x7F)); n >>= 7; }
    *p++ = char(n);
    return p;
}

inline const char* getLength(const char* p, std::size_t& n)
{
    n = 0;
    int shift = 0;
    for (;;) {
        const auto b = std::uint8_t(*p++);
        n |= std::size_t(b & 0x7F) << shift;
        if (!(b & 0x80)) return p;
        shift += 7;
    }
}

inline std::size_t encodedSize(QStringView s)
{
    std::size_t n = 0;
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        n += u < 0x80 ? 1 : (u < 0x800 ? 2 : 3);
    }
    return n;
}

inline void encode(QStringView s, char* p)
{
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
}

inline std::size_t decodedSize(const char* p, std::size_t n)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) k += (std::uint8_t(p[i]) & 0xC0) != 0x80;
    return k;
}

inline char16_t* decode(const char* p, std::size_t n, char16_t* out)
{
    const char* end = p + n;
    while (p < end) {
        // Runs of ASCII, the most of what cells hold, go sixteen bytes at a time.
#if defined(__SSE2__)
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v)) break;
            const __m128i zero = _mm_setzero_si128();
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(v, zero));
            p += 16;
            out += 16;
        }
#endif
        if (p == end) break;
        const auto b = std::uint8_t(*p);
        if (b < 0x80) {
            *out++ = b;
            p += 1;
        } else if ((b & 0xE0) == 0xC0) {
            *out++ = char16_t(((b & 0x1F) << 6) | (std::uint8_t(p[1]) & 0x3F));
            p += 2;
        } else {
            *out++ = char16_t(((b & 0x0F) << 12) | ((std::uint8_t(p[1]) & 0x3F) << 6) | (std::uint8_t(p[2]) & 0x3F));
            p += 3;
        }
    }
    return out;
}

inline QString decoded(const char* p, std::size_t n)
{
    const std::size_t chars = decodedSize(p, n);
    if (chars == n) return QString::fromLatin1(p, qsizetype(n));
    QString out(qsizetype(chars), Qt::Uninitialized);
    decode(p, n, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

// Turkish capitals of the letters texts here are made of, without asking the locale; false
// for a character it does not know (the caller then folds the whole text through trUpper).
inline bool simpleUpper(char16_t& u)
{
    if (u < 0x80) {
        if (u >= u'a' && u <= u'z') u = u == u'i' ? char16_t(0x130) : char16_t(u - 32);
        return true;
    }
    if (u >= 0xC0 && u <= 0xDE) return u != 0xD7;            // Latin-1 capitals
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) { u = char16_t(u - 0x20); return true; }
    switch (u) {
    case 0x11E: case 0x130: case 0x15E: return true;          // Ğ İ Ş
    case 0x11F: u = 0x11E; return true;                       // ğ
    case 0x131: u = u'I'; return true;                        // ı
    case 0x15F: u = 0x15E; return true;                       // ş
    default: return false;
    }
}

// Appends the Turkish capitals of a cell's bytes to `out`, in the same encoding. The letters
// folded here never take more than twice their bytes ("i" becomes the two of "İ"). ASCII is
// folded byte by byte; a text with a character outside the short list goes through the locale.
inline void foldBytes(const char* p, std::size_t n, detail::Block<char>& out)
{
    const std::size_t from = out.size();
    out.resize(from + 2 * n);
    char* o = out.data() + from;
    for (std::size_t i = 0; i < n;) {
        const auto b = std::uint8_t(p[i]);
        if (b < 0x80) {
            if (b >= 'a' && b <= 'z') {
                if (b == 'i') { *o++ = char(0xC4); *o++ = char(0xB0); }  // İ
                else *o++ = char(b - 32);
            } else {
                *o++ = char(b);
            }
            ++i;
            continue;
        }
        char16_t u;
        const std::size_t k = (b & 0xE0) == 0xC0 ? 2 : 3;
        decode(p + i, k, &u);
        if (!simpleUpper(u)) {
            const QString up = trUpper(decoded(p, n));
            const std::size_t len = encodedSize(up);
            out.resize(from + len);
            encode(up, out.data() + from);
            return;
        }
        const QChar qc(u);  // below 0x800: one or two bytes
        encode(QStringView(&qc, 1), o);
        o += u < 0x80 ? 1 : 2;
        i += k;
    }
    out.resize(std::size_t(o - out.data()));
}

inline QByteArray encoded(QStringView s)
{
    QByteArray out(qsizetype(encodedSize(s)), Qt::Uninitialized);
    encode(s, out.data());
    return out;
}

template <class V>
inline std::size_t capacityBytes(const V& v) { return v.capacity() * sizeof(*v.data()); }

}  // namespace platform::cells
