// Asking a server's browser service for the port of a named instance.

#include "platform/db/sql_browser.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using platform::lookupInstancePort;
using platform::parseBrowserReply;

namespace {

QByteArray reply(const QByteArray& text)
{
    QByteArray r;
    r.append(char(0x05));
    r.append(char(text.size() & 0xff));
    r.append(char((text.size() >> 8) & 0xff));
    return r + text;
}

TEST(SqlBrowser, ReadsThePortOfTheNamedInstance)
{
    const QByteArray two = "ServerName;SRV;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0;tcp;1433;;"
                           "ServerName;SRV;InstanceName;SQLEXPRESS;IsClustered;No;Version;15.0;tcp;49702;np;\\\\SRV\\pipe;;";
    struct Case { const char* what; QByteArray data; const char* instance; std::optional<int> port; } cases[] = {
        {"second record", reply(two), "sqlexpress", 49702},
        {"first record", reply(two), "MSSQLSERVER", 1433},
        {"other instance only", reply(two), "YOK", std::nullopt},
        {"no tcp", reply("ServerName;SRV;InstanceName;SQLEXPRESS;np;\\\\SRV\\pipe;;"), "SQLEXPRESS", std::nullopt},
        {"wrong kind", QByteArray("\x04" "abc", 4), "SQLEXPRESS", std::nullopt},
        {"length past the end", reply(two).left(20), "SQLEXPRESS", std::nullopt},
        {"not a number", reply("InstanceName;SQLEXPRESS;tcp;x1433;;"), "SQLEXPRESS", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseBrowserReply(c.data, QString::fromLatin1(c.instance)), c.port) << c.what;
}

TEST(SqlBrowser, AsksTheServiceAndGivesUpInTime)
{
    // A browser service on a local port, answering one request from its own thread.
    QUdpSocket service;
    ASSERT_TRUE(service.bind(QHostAddress::LocalHost, 0));
    const quint16 port = service.localPort();
    std::atomic<bool> asked{false};
    std::thread answer([&] {
        if (!service.waitForReadyRead(5000)) return;
        const QNetworkDatagram d = service.receiveDatagram();
        asked = d.data() == QByteArray("\x04SQLEXPRESS\0", 12);
        service.writeDatagram(reply("ServerName;SRV;InstanceName;SQLEXPRESS;tcp;50123;;"), d.senderAddress(),
                              d.senderPort());
    });
    QString error;
    EXPECT_EQ(lookupInstancePort(QStringLiteral("127.0.0.1"), QStringLiteral("SQLEXPRESS"), 3000, &error, port), 50123)
        << error.toStdString();
    answer.join();
    EXPECT_TRUE(asked);

    // Nobody answers: the lookup ends when its time is up, with a reason.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lookupInstancePort(QStringLiteral("127.0.0.1"), QStringLiteral("SQLEXPRESS"), 300, &error, port));
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace
