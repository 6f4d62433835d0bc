/*
 * Checks conversions between values and fixed text forms: the Windows-1254 code page, dates and
 * times, right-aligned numbers, and the folding of Turkish letters to ASCII. Expected results are
 * literals, except that the code page is also compared with the system's converter where there is
 * one. The tests share no state, so their order does not matter.
 */
#include "platform/text/codepage.h"
#include "platform/text/fold.h"
#include "platform/text/formats.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage1254, TurkishLettersTakeTheirCodes)
{
    const QString letters = QStringLiteral("ĞİŞğış ÇÖÜçöü");
    const QByteArray bytes = encode1254(letters);
    EXPECT_EQ(bytes, QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE \xC7\xD6\xDC\xE7\xF6\xFC"));
    EXPECT_EQ(decode1254(bytes), letters);
}

TEST(CodePage1254, EveryByteRoundTripsAndMatchesTheSystemConverter)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QString text = decode1254(all);
    ASSERT_EQ(text.size(), 256);
    bool lossless = false;
    // Holds only if decode1254 gives each byte a character of its own, including bytes to which
    // the code page assigns no letter.
    EXPECT_EQ(encode1254(text, &lossless), all);
    EXPECT_TRUE(lossless);

    QStringDecoder icu("windows-1254");
    // Stands after the round trip, so that part is still checked on systems without the converter.
    if (!icu.isValid()) GTEST_SKIP() << "no system converter for windows-1254";
    const QString reference = icu.decode(all);
    ASSERT_EQ(reference.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // Leaves out bytes the converter cannot map or passes through as control characters, since
        // those give no letter to compare with.
        if (reference[b] == QChar(0xFFFD) || (b >= 0x80 && b <= 0x9F && reference[b].unicode() == b)) continue;
        EXPECT_EQ(text[b], reference[b]) << "byte " << b;
    }
}

TEST(CodePage1254, CharactersWithoutCodeBecomeQuestionMarks)
{
    // Starts as true so that the check below proves encode1254 sets it to false. The emoji takes
    // two UTF-16 units in the QString but must give a single question mark.
    bool lossless = true;
    // Latin-1 letters replaced by the Turkish ones in 1254, a Greek letter, an emoji.
    EXPECT_EQ(encode1254(QStringLiteral("a\u00DDb\u03A9c\U0001F600d"), &lossless), QByteArray("a?b?c?d"));
    EXPECT_FALSE(lossless);
}

TEST(DateTexts, WriteAndRead)
{
    EXPECT_EQ(dateText(QDate(2023, 3, 5)), QStringLiteral("05/03/2023"));
    EXPECT_EQ(dateText(QDate()), QStringLiteral("  /  /    "));
    EXPECT_EQ(kEmptyDateText.size(), 10);

    struct Case {
        const char* text;
        QDate date;
    };
    // Blank padding is accepted, but a two-digit year, other separators, a fourth part and days
    // that do not exist are refused. Refusal is a null QDate, which compares equal to QDate().
    const Case cases[] = {
        {"05/03/2023", QDate(2023, 3, 5)}, {" 5/ 3/2023", QDate(2023, 3, 5)}, {"31/12/1999 ", QDate(1999, 12, 31)},
        {"  /  /    ", QDate()},           {"", QDate()},                     {"31/02/2023", QDate()},
        {"05/03/23", QDate()},             {"05-03-2023", QDate()},           {"aa/bb/cccc", QDate()},
        {"5/3/2023/1", QDate()},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDateText(QString::fromLatin1(c.text)), c.date) << c.text;
    EXPECT_EQ(timeText(QTime(9, 5, 7)), QStringLiteral("09:05:07"));
}

TEST(NumberTexts, RightAlignedNeverCut)
{
    EXPECT_EQ(rightAligned(123, 10), QStringLiteral("       123"));
    EXPECT_EQ(rightAligned(-5, 4), QStringLiteral("  -5"));
    // Eleven digits in a width of ten: the text grows rather than losing a digit.
    EXPECT_EQ(rightAligned(12345678901LL, 10), QStringLiteral("12345678901"));
    // The raw value counts ten-thousandths, so 12505000 is 1250.50, seven characters padded to
    // nine.
    EXPECT_EQ(rightAligned(Decimal::fromRaw(12505000), 9, 2), QStringLiteral("  1250.50"));
    EXPECT_EQ(rightAligned(-Decimal::fromRaw(2900), 6, 2), QStringLiteral(" -0.29"));
}

TEST(Foldings, TheThreeFoldings)
{
    // This folding changes letters only: case, outer blanks and punctuation stay, unlike in the
    // identifier form below.
    EXPECT_EQ(foldTurkishLetters(QStringLiteral(" Şeker ığdır ÖÜÇ öüç İĞ - x. ")),
              QStringLiteral(" Seker igdir OUC ouc IG - x. "));
    EXPECT_EQ(foldToIdentifier(QStringLiteral("  Türkçe-Dil.Anlatım  ")), QStringLiteral("Turkce_Dil_Anlatim"));
    // Dotted and dotless i both end as a plain I.
    EXPECT_EQ(foldToUpperAscii(QStringLiteral("şifre iğne ılık")), QStringLiteral("SIFRE IGNE ILIK"));
    EXPECT_EQ(foldToUpperAscii(QStringLiteral("abc123")), QStringLiteral("ABC123"));
}
