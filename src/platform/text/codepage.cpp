/*
 * Converts between UTF-16 and the single-byte Turkish code page, one byte to one character. Both
 * directions treat 0x80 to 0x9F through kHigh and six Turkish letters through a switch; other
 * codes equal their Unicode numbers. Encoding replaces what has no code, while decoding comes in a
 * plain form and a stricter one for reader fields.
 */
#include "platform/text/codepage.h"

#include <array>

namespace platform {

namespace {

// 0x80..0x9F; the unassigned codes map to the control character of the same number.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178,
};

constexpr char16_t toUnicode(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E;  // Ğ
    case 0xDD: return 0x0130;  // İ
    case 0xDE: return 0x015E;  // Ş
    case 0xF0: return 0x011F;  // ğ
    case 0xFD: return 0x0131;  // ı
    case 0xFE: return 0x015F;  // ş
    default: return char16_t(b);
    }
}

// -1 when the character has no code.
int fromUnicode(char16_t c)
{
    if (c < 0x80) return c;
    switch (c) {
    case 0x011E: return 0xD0;
    case 0x0130: return 0xDD;
    case 0x015E: return 0xDE;
    case 0x011F: return 0xF0;
    case 0x0131: return 0xFD;
    case 0x015F: return 0xFE;
    // These six Latin-1 characters gave their codes to Turkish letters. Without this case the
    // range test below would encode U+00D0 as 0xD0, which decodes as Ğ.
    case 0x00D0: case 0x00DD: case 0x00DE: case 0x00F0: case 0x00FD: case 0x00FE: return -1;
    default: break;
    }
    if (c >= 0xA0 && c <= 0xFF) return c;
    // The search also finds the control characters standing in for unassigned codes, so what
    // decode1254 makes of such a byte encodes back to it.
    for (int i = 0; i < int(kHigh.size()); ++i)
        if (kHigh[size_t(i)] == c) return 0x80 + i;
    return -1;
}

}  // namespace

QByteArray encode1254(QStringView text, bool* lossless)
{
    QByteArray out;
    out.reserve(text.size());
    bool all = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        int b = fromUnicode(c);
        if (b < 0) {
            all = false;
            // A surrogate pair is one character and becomes one '?'.
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
            b = '?';
        }
        out.append(char(b));
    }
    if (lossless) *lossless = all;
    return out;
}

QString decode1254(QByteArrayView bytes)
{
    // The uninitialised string is sound only because the loop sets every character.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) d[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

// Writes exactly bytes.size() characters and no terminator.
void decode1254Into(QByteArrayView bytes, QChar* out)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = toUnicode(b);
        // A kHigh entry equal to its own code marks an unassigned byte: 0x81 maps to 0x0081 and
        // becomes U+FFFD, while 0x80 maps to the euro sign and stays.
        if (b == 0) c = u' ';
        else if (b >= 0x80 && b <= 0x9F && c == char16_t(b)) c = 0xFFFD;
        out[i] = QChar(c);
    }
}

QString decode1254Field(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    decode1254Into(bytes, out.data());
    return out;
}

}  // namespace platform
