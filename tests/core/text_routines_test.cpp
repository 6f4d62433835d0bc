/*
 * Checks text, number, date and file name routines against exact expected results, mostly as
 * tables of input and output. Routines that depend only on their arguments are called directly.
 * Others also read core::g() or the working folder, so their tests first call resetGlobals or
 * setWorkdir and then fill in just the state that the routine reads. Spaces in the expected texts
 * are part of the result. Unusable input is expected to give an empty text, an invalid date, zero
 * or false, except for phone numbers, where a number out of range gives an error text.
 */
#include "core/text_routines.h"

#include "core/globals.h"
#include "core/install_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace opf;
using platform::Decimal;

namespace {
// The result of parse is dereferenced without a check, so `s` must be text that Decimal::parse
// accepts.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
}  // namespace

TEST(TELNOYAP, Table)
{
    struct Case {
        QVariant in;
        const char* out;
    };
    // Punctuation and a leading zero fall away, so "0 (532) 123 45 67" gives 5321234567. A leading
    // 90 stays and makes the number too long. The accepted range runs from 5000000000 to
    // 5599990000, with both ends and their outer neighbours in the table. "00000" comes back
    // unchanged, text without digits gives an empty text, and so does a number that is not held as
    // text.
    const Case cases[] = {
        {QStringLiteral("0 (532) 123 45 67"), "5321234567"},
        {QStringLiteral("90 532 123 45 67"), "hatalı tel"},
        {QStringLiteral("+90 532 123 45 67"), "hatalı tel"},
        {QStringLiteral("5599990000"), "5599990000"},
        {QStringLiteral("5599990001"), "hatalı tel"},
        {QStringLiteral("5000000000"), "5000000000"},
        {QStringLiteral("4999999999"), "hatalı tel"},
        {QStringLiteral("0212 555 11 22"), "hatalı tel"},
        {QStringLiteral("   5321234567"), "5321234567"},
        {QStringLiteral("532123456"), "hatalı tel"},
        {QStringLiteral("00000"), "00000"},
        {QStringLiteral("yok"), ""},
        {QString(), ""},
        {QStringLiteral("123456789012345678901234567890"), "hatalı tel"},
        {QVariant(5321234567LL), ""},
        {QVariant(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TELNOYAP(c.in), QString::fromUtf8(c.out)) << c.in.toString().toStdString();
}

TEST(TurkceHarf, FoldsTrimsAndReplacesPunctuation)
{
    EXPECT_EQ(turkceharf(QStringLiteral("  Türkçe ")), QStringLiteral("Turkce"));
    EXPECT_EQ(turkceharf(QStringLiteral("Şİ.ğı-Öç")), QStringLiteral("SI_gi_Oc"));
}

TEST(AmountsInWords, Sayilar)
{
    struct Case {
        qint64 n;
        const char* words;
    };
    // One thousand is said without BİR in Turkish, so 1000 has blanks before BİN where 2000 has
    // İKİ. This holds only when the thousands group is exactly 1: 101000 keeps its BİR. A group of
    // zeros adds no words, as in 1000001. The sign is dropped, and thirteen digits give an empty
    // text.
    const Case cases[] = {
        {0, ""},
        {7, "YEDİ"},
        {1000, "   BİN "},
        {101000, "YÜZBİR BİN "},
        {2000, "İKİ BİN "},
        {1234567, "BİR MİLYON İKİYÜZOTUZDÖRT BİN BEŞYÜZALTMIŞYEDİ"},
        {1000001, "BİR MİLYON BİR"},
        {-1250, "   BİN İKİYÜZELLİ"},
        {999999999999LL, "DOKUZYÜZDOKSANDOKUZ MİLYAR DOKUZYÜZDOKSANDOKUZ MİLYON DOKUZYÜZDOKSANDOKUZ BİN "
                         "DOKUZYÜZDOKSANDOKUZ"},
        {1000000000000LL, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(sayilar(c.n), QString::fromUtf8(c.words)) << c.n;
    // The second argument picks the scale word: 2 gives BİN and 4 gives MİLYAR. The group may be
    // filled with blanks or zeros, and "000" drops the scale word as well.
    EXPECT_EQ(HESS(QStringLiteral("  1"), 2), QStringLiteral("   BİN "));
    EXPECT_EQ(HESS(QStringLiteral("000"), 3), QString());
    EXPECT_EQ(HESS(QStringLiteral("210"), 4), QStringLiteral("İKİYÜZON MİLYAR "));
}

TEST(AmountsInWords, Turkce)
{
    struct Case {
        const char* amount;
        const char* words;
    };
    // Amounts are rounded to two places before they are split: 12.345 becomes 12.35, and 0.999
    // becomes 1.00 with no KR part. Below one lira the TL. part is left out. The last row has
    // twelve digits before the point, but rounding carries it to 1000000000000.00, which is too
    // long for words.
    const Case cases[] = {
        {"0", ""},
        {"1250.75", "   BİN İKİYÜZELLİ  TL. YETMİŞBEŞ KR"},
        {"0.29", "YİRMİDOKUZ KR"},
        {"0.57", "ELLİYEDİ KR"},
        {"1000", "   BİN   TL. "},
        {"101000", "YÜZBİR BİN   TL. "},
        {"1234567", "BİR MİLYON İKİYÜZOTUZDÖRT BİN BEŞYÜZALTMIŞYEDİ  TL. "},
        {"-45.10", "KIRKBEŞ  TL. ON KR"},
        {"12.345", "ONİKİ  TL. OTUZBEŞ KR"},
        {"0.999", "BİR  TL. "},
        {"1000000000000.50", ""},  // thirteen digits: no words, not "ELLİ KR"
        {"999999999999.995", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TURKCE(dec(c.amount)), QString::fromUtf8(c.words)) << c.amount;
    // An amount that came in as a double reaches whole kuruş exactly.
    EXPECT_EQ(TURKCE(Decimal::fromDouble(0.29)), QStringLiteral("YİRMİDOKUZ KR"));
    // The double nearest to 1.15 lies a little below it, so multiplying by 100 and cutting off the
    // fraction would give 14 kuruş instead of 15.
    EXPECT_EQ(TURKCE(Decimal::fromDouble(1.15)), QStringLiteral("BİR  TL. ONBEŞ KR"));
}

TEST(Tarihformat, DatePartOrEmpty)
{
    EXPECT_EQ(tarihformat(QDate(2023, 5, 1)), QDate(2023, 5, 1));
    // The time is dropped without rounding, so the last second of a day still belongs to that day.
    EXPECT_EQ(tarihformat(QDateTime(QDate(2023, 5, 1), QTime(23, 59, 59))), QDate(2023, 5, 1));
    // Text is not parsed, even when it looks like a date.
    EXPECT_FALSE(tarihformat(QStringLiteral("01/05/2023")).isValid());
    EXPECT_FALSE(tarihformat(QVariant()).isValid());
    EXPECT_FALSE(tarihformat(QDateTime()).isValid());
}

TEST(ExAlanDonustur, LabelsAndNumbers)
{
    core::resetGlobals();
    // The conversion looks labels up in this global list, so it has to be filled after the reset.
    core::g().exc_alan = spreadsheetColumnLetters();
    ASSERT_EQ(core::g().exc_alan.size(), 52);
    // Mode "nc" turns a number counted from 1 into a label. The letters are padded to two places,
    // so 1 gives "< A  >" and 27 gives "< AA >".
    EXPECT_EQ(ex_alan_donustur(1, QStringLiteral("nc")).toString(), QStringLiteral("< A  >"));
    EXPECT_EQ(ex_alan_donustur(27, QStringLiteral("nc")).toString(), QStringLiteral("< AA >"));
    EXPECT_EQ(ex_alan_donustur(52, QStringLiteral("nc")).toString(), QStringLiteral("< AZ >"));
    // 0 and 53 lie just outside the 52 labels. A fraction or a text is not a column number either.
    for (const QVariant& v : {QVariant(0), QVariant(53), QVariant(2.5), QVariant(QStringLiteral("x"))})
        EXPECT_EQ(ex_alan_donustur(v, QStringLiteral("nc")).toString(), QString()) << v.toString().toStdString();

    EXPECT_EQ(ex_alan_donustur(QStringLiteral("< AA >"), QStringLiteral("cn")).toInt(), 27);
    // An empty mode converts from label to number, as "cn" does.
    EXPECT_EQ(ex_alan_donustur(QStringLiteral("< C  >"), QString()).toInt(), 3);
    // BA would be the 53rd column, one past the list. The next case shows that lower case letters
    // do not match.
    EXPECT_EQ(ex_alan_donustur(QStringLiteral("< BA >"), QStringLiteral("cn")).toInt(), 0);
    EXPECT_EQ(ex_alan_donustur(QStringLiteral("< aa >"), QStringLiteral("cn")).toInt(), 0);

    core::g().exc_alan.clear();  // not filled: nothing to find, nothing to crash on
    EXPECT_EQ(ex_alan_donustur(3, QStringLiteral("nc")).toString(), QString());
    EXPECT_EQ(ex_alan_donustur(QStringLiteral("< C  >"), QStringLiteral("cn")).toInt(), 0);
}

TEST(Kutudeger, WrapsAfter140Cells)
{
    core::resetGlobals();
    auto& G = core::g();
    for (int i = 1; i <= 140; ++i) G.kutu << QStringLiteral("h%1").arg(i);
    G.kutucuk = 0;
    QStringList got;
    // Each call moves the counter on and returns the cell with that number, counted from 1. The
    // 141st call starts again at h1 and leaves the counter at 1.
    for (int i = 0; i < 141; ++i) got << kutudeger();
    EXPECT_EQ(got.first(), QStringLiteral("h1"));
    EXPECT_EQ(got[139], QStringLiteral("h140"));
    EXPECT_EQ(got[140], QStringLiteral("h1"));
    EXPECT_EQ(G.kutucuk, 1);

    G.kutu = {QStringLiteral("a")};  // fewer cells than the counter reaches: empty texts
    G.kutucuk = 5;
    EXPECT_EQ(kutudeger(), QString());
}

TEST(Etutgrup, ByModeGlobal)
{
    core::resetGlobals();
    platform::ResultSet rs({platform::ColumnDef::text(QStringLiteral("ogretmen"), 30),
                            platform::ColumnDef::text(QStringLiteral("ogrenci"), 30)});
    const int r = rs.appendRow();
    rs.setField(u"ogretmen", QStringLiteral("Ayşe Öğretmen"));
    rs.setField(u"ogrenci", QStringLiteral("Ali Öğrenci"));
    auto& G = core::g();
    // The global names the column to group by. A name other than the two columns gives an empty
    // text, and so does a row that does not exist.
    G.degisken1 = QStringLiteral("ogretmen");
    EXPECT_EQ(etutgrup(rs, r), QStringLiteral("Ayşe Öğretmen"));
    G.degisken1 = QStringLiteral("ogrenci");
    EXPECT_EQ(etutgrup(rs, r), QStringLiteral("Ali Öğrenci"));
    G.degisken1 = QStringLiteral("x");
    EXPECT_EQ(etutgrup(rs, r), QString());
    G.degisken1 = QStringLiteral("ogrenci");
    EXPECT_EQ(etutgrup(rs, 5), QString());
}

TEST(Resimbul, PhotoByRecNo)
{
    QTemporaryDir dir;
    core::setWorkdir(dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("fotograflar")));
    QFile f(QDir(dir.path()).filePath(QStringLiteral("fotograflar/42.jpg")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // After closing, `f` still knows its file name, which the path comparison below uses.
    f.close();

    // Mode 0 tells whether the photo exists. Mode 1 gives its path, also for a photo that is not
    // there, such as 43.
    EXPECT_TRUE(resimbul(0, 42).toBool());
    EXPECT_TRUE(resimbul(0, QVariant::fromValue(Decimal::fromInt(42))).toBool());
    EXPECT_FALSE(resimbul(0, 43).toBool());
    // Canonical paths are compared because the temporary folder may be reached through a link and
    // so be spelled in two ways.
    EXPECT_EQ(QFileInfo(resimbul(1, 42).toString()).canonicalFilePath(), QFileInfo(f).canonicalFilePath());
    EXPECT_TRUE(resimbul(1, 43).toString().endsWith(QStringLiteral("fotograflar/43.jpg")));
    // Only a whole number above zero names a photo. Text such as "../42" would lead out of the
    // photo folder.
    for (const QVariant& bad : {QVariant(), QVariant(QStringLiteral("../42")), QVariant(4.5), QVariant(0)}) {
        EXPECT_FALSE(resimbul(0, bad).toBool());
        EXPECT_EQ(resimbul(1, bad).toString(), QString());
    }
}
