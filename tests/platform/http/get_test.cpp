#include "platform/http/get.h"

#include "core/sms_fake_gateway.h"

#include <gtest/gtest.h>

using platform::http::get;
using platform::http::Outcome;
using testenv::FakeGateway;

TEST(HttpGet, FetchesTheWholeBodyWithinItsCap)
{
    QByteArray pdf("%PDF-1.4\n");
    for (int b = 0; b < 256; ++b) pdf += char(b);
    FakeGateway gw(FakeGateway::Mode::Reply, pdf);
    const auto r = get(gw.url(), 5, 1024);
    EXPECT_EQ(r.outcome, Outcome::Ok);
    EXPECT_EQ(r.body, pdf);
    EXPECT_TRUE(gw.lastHead().startsWith("GET /sms "));

    FakeGateway big(FakeGateway::Mode::Reply, QByteArray(4096, 'x'));
    const auto over = get(big.url(), 5, 1000);
    EXPECT_FALSE(over.ok());
    EXPECT_TRUE(over.body.isEmpty());

    FakeGateway missing(FakeGateway::Mode::Reply, "yok", 404);
    EXPECT_EQ(get(missing.url(), 5, 1000).outcome, Outcome::HttpError);
    FakeGateway silent(FakeGateway::Mode::Silent);
    EXPECT_EQ(get(silent.url(), 1, 1000).outcome, Outcome::Timeout);
    EXPECT_EQ(get(QUrl(QStringLiteral("file:///etc/passwd")), 1, 1000).outcome, Outcome::BadAddress);
}
