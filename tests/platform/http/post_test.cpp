#include "platform/http/post.h"

#include "core/sms_fake_gateway.h"

#include <QTcpServer>
#include <gtest/gtest.h>

using platform::http::Outcome;
using platform::http::post;
using testenv::FakeGateway;

TEST(HttpPost, ReturnsTheBodyAndSendsTheRequestUnchanged)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "ID:4711 Türkçe");
    const QByteArray body = "<a>x &amp; y</a>";
    int waits = 0;
    const auto r = post(gw.url(), body, "text/xml; charset=utf-8", 5, [&](qint64, qint64 limit) {
        ++waits;
        EXPECT_EQ(limit, 5000);
    });
    EXPECT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(QString::fromUtf8(r.body), QStringLiteral("ID:4711 Türkçe"));
    EXPECT_EQ(gw.requests(), 1);
    EXPECT_EQ(gw.lastBody(), body);
    EXPECT_TRUE(gw.lastHead().startsWith("POST /sms "));
    EXPECT_TRUE(gw.lastHead().toLower().contains("content-type: text/xml; charset=utf-8"));
    EXPECT_GE(waits, 1);
}

TEST(HttpPost, ErrorStatusIsNotSuccess)
{
    FakeGateway gw(FakeGateway::Mode::Reply, "boom", 500);
    const auto r = post(gw.url(), "x", "text/plain", 5);
    EXPECT_EQ(r.outcome, Outcome::HttpError);
    EXPECT_EQ(r.status, 500);
    EXPECT_FALSE(r.ok());
}

TEST(HttpPost, SilentServerTimesOut)
{
    FakeGateway gw(FakeGateway::Mode::Silent);
    const auto r = post(gw.url(), "x", "text/plain", 1);
    EXPECT_EQ(r.outcome, Outcome::Timeout);
    EXPECT_EQ(gw.requests(), 1);
}

TEST(HttpPost, RefusedConnectionAndBadAddresses)
{
    quint16 port;
    {
        QTcpServer probe;  // a port that was free a moment ago and is closed now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const auto refused = post(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), "x", "text/plain", 5);
    EXPECT_EQ(refused.outcome, Outcome::NetworkError);

    for (const char* bad : {"", "ftp://127.0.0.1/x", "127.0.0.1:80", "http://"})
        EXPECT_EQ(post(QUrl(QString::fromLatin1(bad)), "x", "text/plain", 1).outcome, Outcome::BadAddress) << bad;
}

TEST(HttpPost, ErrorTextDropsUserInformation)
{
    quint16 port;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const auto r = post(QUrl(QStringLiteral("http://kullanici:gizli@127.0.0.1:%1/").arg(port)), "x", "text/plain", 5);
    EXPECT_EQ(r.outcome, Outcome::NetworkError);
    EXPECT_FALSE(r.error.contains(QStringLiteral("gizli"))) << r.error.toStdString();
}
