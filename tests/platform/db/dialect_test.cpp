// Identifiers, literals and the server administration statements of the dialects.

#include "platform/db/dialect.h"

#include <gtest/gtest.h>

using platform::Dialect;
using platform::DialectKind;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(Dialect, QuoteDoublesTheClosingDelimiter)
{
    const Dialect ms(DialectKind::SqlServer), lite(DialectKind::Sqlite);
    struct Case {
        const char* name;
        const char* server;
        const char* sqlite;
    } cases[] = {
        {"wwdemirbas", "[wwdemirbas]", "\"wwdemirbas\""},
        {"a]b", "[a]]b]", "\"a]b\""},
        {"x]; DROP TABLE t; --", "[x]]; DROP TABLE t; --]", "\"x]; DROP TABLE t; --\""},
        {"a\"b", "[a\"b]", "\"a\"\"b\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ms.quote(u8(c.name)), u8(c.server)) << c.name;
        EXPECT_EQ(lite.quote(u8(c.name)), u8(c.sqlite)) << c.name;
    }
    EXPECT_EQ(Dialect::stringLiteral(u8("it's")), u8("'it''s'"));
}

TEST(Dialect, ServerStatementsGolden)
{
    const Dialect ms(DialectKind::SqlServer);
    const QString db = u8("zuva]b_9801"), login = u8("a]b"), pwd = u8("p'w'd");
    EXPECT_EQ(ms.createDatabase(db), u8("CREATE DATABASE [zuva]]b_9801] COLLATE Turkish_CI_AS"));
    EXPECT_EQ(ms.useDatabase(db), u8("USE [zuva]]b_9801]"));
    EXPECT_EQ(ms.createLogin(login, pwd, db),
              u8("CREATE LOGIN [a]]b] WITH PASSWORD = 'p''w''d', DEFAULT_DATABASE = [zuva]]b_9801]"));
    EXPECT_EQ(ms.alterAuthorization(db, login), u8("ALTER AUTHORIZATION ON DATABASE::[zuva]]b_9801] TO [a]]b]"));

    const Dialect lite(DialectKind::Sqlite);  // the embedded database has no server statements
    EXPECT_TRUE(lite.createDatabase(db).isEmpty());
    EXPECT_TRUE(lite.createLogin(login, pwd, db).isEmpty());
}

}  // namespace
