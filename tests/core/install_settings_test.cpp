// kurum.ini is read as written: commas, quotes and backslashes belong to the value, a blank
// and ";" begin a comment, and a save keeps what it does not know.

#include "core/install_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Opened without text mode, so the "\r\n" and "\n" in the fixtures reach the disk byte for byte.
// The QFile closes when it goes out of scope, which flushes the text before load() reads it. A
// failed ASSERT leaves only this helper; the calling test runs on.
void write(const QString& dir, const QByteArray& text)
{
    QFile f(QDir(dir).filePath(QStringLiteral("kurum.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// The [sql] lines each try one reading rule, [sms] ends its line in CRLF, and [other] is a section
// whose key no setting here asks for.
TEST(InstallSettingsFile, ValuesAreReadAsWrittenAndASaveKeepsTheRest)
{
    QTemporaryDir dir;
    write(dir.path(),
          "; kurulum\n"
          "[sql]\n"
          "host=srv\\SQL,1433\n"
          "instance=SQLEXPRESS      ; or port=1433 instead of an instance\n"
          "login_secret=a,b;c \"d\"\n"
          "port=abc\n"
          "[sms]\r\n"
          "gateway_url=https://sms.example/api?u=1,2&p=x\r\n"
          "[other]\n"
          "keep=me, too\n");
    core::InstallSettings s = core::InstallSettings::load(dir.path());
    EXPECT_EQ(s.sqlHost, QStringLiteral("srv\\SQL,1433"));
    // The six blanks before the ";" go with the comment, and the "port=1433" inside it does not
    // become a port.
    EXPECT_EQ(s.sqlInstance, QStringLiteral("SQLEXPRESS"));
    // The ";" after "a,b" has no blank before it, so it stays in the value, as do the quotes.
    EXPECT_EQ(s.dbLoginSecret, QStringLiteral("a,b;c \"d\""));
    // "abc" is no number, which leaves the port at 0 instead of failing the load.
    EXPECT_EQ(s.sqlPort, 0);
    EXPECT_EQ(s.smsGatewayUrl, QStringLiteral("https://sms.example/api?u=1,2&p=x"));
    // A key absent from the file keeps the default of a fresh InstallSettings.
    EXPECT_EQ(s.smsTimeoutSeconds, core::InstallSettings{}.smsTimeoutSeconds);

    // One key that the file has and one that it lacks: the save must replace the first in place
    // and add the second.
    s.dbLoginSecret = QStringLiteral("x,y");
    s.portalAddress = QStringLiteral("https://portal.example");
    ASSERT_TRUE(s.save(dir.path()));
    const core::InstallSettings again = core::InstallSettings::load(dir.path());
    EXPECT_EQ(again.dbLoginSecret, QStringLiteral("x,y"));
    EXPECT_EQ(again.sqlHost, QStringLiteral("srv\\SQL,1433"));
    EXPECT_EQ(again.portalAddress, QStringLiteral("https://portal.example"));
    // The raw bytes are read because load() would not show lost comments, spacing or unknown keys.
    QFile f(QDir(dir.path()).filePath(QStringLiteral("kurum.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("keep=me, too\n"));
    EXPECT_TRUE(text.contains("instance=SQLEXPRESS      ; or port=1433 instead of an instance\n"));
    EXPECT_TRUE(text.startsWith("; kurulum\n"));
}

TEST(InstallSettingsFile, ServiceAccessCodesRoundTripAndNeverMatchWhenEmpty)
{
    QTemporaryDir dir;
    write(dir.path(), "[access]\ntransfer=123456\n");
    core::InstallSettings s = core::InstallSettings::load(dir.path());
    EXPECT_EQ(s.transferAccessCode, QStringLiteral("123456"));
    EXPECT_TRUE(s.fileAccessCode1.isEmpty());
    s.fileAccessCode1 = QStringLiteral("654321");
    // The leading zeros must survive the round trip, so the code is kept as text and not as 42.
    s.fileAccessCode2 = QStringLiteral("0042");
    ASSERT_TRUE(s.save(dir.path()));
    const core::InstallSettings again = core::InstallSettings::load(dir.path());
    EXPECT_EQ(again.transferAccessCode, QStringLiteral("123456"));
    EXPECT_EQ(again.fileAccessCode1, QStringLiteral("654321"));
    EXPECT_EQ(again.fileAccessCode2, QStringLiteral("0042"));

    // Two codes match by their numeric value, so "0042" accepts "42". An empty or zero configured
    // code accepts nothing, and "12345x" fails because it is not wholly a number.
    struct Case {
        const char* configured;
        const char* typed;
        bool match;
    } cases[] = {
        {"123456", "123456", true}, {"0042", "42", true}, {"123456", "123457", false}, {"", "", false},
        {"", "0", false},           {"0", "0", false},     {"123456", "", false},      {"123456", "12345x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::accessCodeMatches(QString::fromUtf8(c.configured), QString::fromUtf8(c.typed)), c.match)
            << c.configured << " / " << c.typed;
}

}  // namespace
