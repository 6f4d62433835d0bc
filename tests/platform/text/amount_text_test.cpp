/*
 * Feeds typed amounts to readAmountText under an AmountRule and checks what comes back: a stored
 * Decimal or the error of a refusal. One table drives this, and its rows change the rule as well
 * as the text, so "-300" is accepted in one row and refused in another. Each accepted value goes
 * on through amountMaskText, and the masked text is read again under the same rule, which ties
 * both functions together. A separate test checks what amountErrorMessage tells the user.
 */
#include "platform/text/amount_text.h"

#include <gtest/gtest.h>

using platform::AmountError;
using platform::AmountRule;
using platform::Decimal;

namespace {

// Dereferences the parse result unchecked, so pass only literals that Decimal::parse accepts.
Decimal dec(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }

struct Case {
    const char* typed;
    int decimals;
    bool negative;
    const char* stored;  // null: refused with `error`
    AmountError error;
    // Null in the refused rows, which leave the loop body before it is used.
    const char* shown;   // the mask text of the stored value
};

}  // namespace

TEST(AmountText, TypedTextsAndWhatTheyStore)
{
    // The limit itself is allowed: 999,999.99 is stored, while 1,000,000 is TooLarge. Only this
    // limit holds for every row, as decimals and negative are overwritten in a copy.
    const AmountRule rule2{2, dec("999999.99"), false};
    // A comma only groups thousands and must stand before exactly three digits, so "1,500" is 1500
    // but "1,50" is Unreadable. A point only starts the decimals: "1.250" is not taken as 1250 but
    // refused for having three decimals where two are allowed.
    const Case cases[] = {
        {"1,500", 2, false, "1500", AmountError::None, "1,500.00"},
        {"1500", 2, false, "1500", AmountError::None, "1,500.00"},
        {"12,000", 0, false, "12000", AmountError::None, "12,000"},
        {" 1,250.50 ", 2, false, "1250.5", AmountError::None, "1,250.50"},
        {"1250.5", 2, false, "1250.5", AmountError::None, "1,250.50"},
        {"999,999.99", 2, false, "999999.99", AmountError::None, "999,999.99"},
        {".75", 2, false, "0.75", AmountError::None, "0.75"},
        {"", 2, false, "0", AmountError::None, "0.00"},
        {"-300", 2, true, "-300", AmountError::None, "-300.00"},
        {"-1,000.5", 2, true, "-1000.5", AmountError::None, "-1,000.50"},
        {"7.5", 1, false, "7.5", AmountError::None, "7.5"},
        // Two readings possible, or none: refused.
        {"1.250,50", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"12,5", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"1,50", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"1500,000", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {",500", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"1,500,", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"12.", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"1.2.3", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"12 TL", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"abc", 2, false, nullptr, AmountError::Unreadable, nullptr},
        {"--5", 2, true, nullptr, AmountError::Unreadable, nullptr},
        {"1.250", 2, false, nullptr, AmountError::TooManyDecimals, nullptr},
        {"10.005", 2, false, nullptr, AmountError::TooManyDecimals, nullptr},
        {"12.5", 0, false, nullptr, AmountError::TooManyDecimals, nullptr},
        {"-300", 2, false, nullptr, AmountError::Negative, nullptr},
        {"1,000,000", 2, false, nullptr, AmountError::TooLarge, nullptr},
        {"99999999999999999999", 2, false, nullptr, AmountError::TooLarge, nullptr},
    };
    for (const Case& c : cases) {
        AmountRule rule = rule2;
        rule.decimals = c.decimals;
        rule.negative = c.negative;
        const platform::AmountReading r = platform::readAmountText(QString::fromLatin1(c.typed), rule);
        if (!c.stored) {
            // The message part is evaluated only if the expectation fails, which is just when
            // r.value holds something to print.
            EXPECT_FALSE(r.value) << c.typed << " read as " << r.value->toString().toStdString();
            EXPECT_EQ(r.error, c.error) << c.typed;
            continue;
        }
        // Must be an ASSERT, because the lines below dereference r.value. A failure here ends the
        // test and leaves the later rows unchecked.
        ASSERT_TRUE(r.value) << c.typed;
        EXPECT_EQ(*r.value, dec(c.stored)) << c.typed;
        EXPECT_EQ(platform::amountMaskText(*r.value, c.decimals), QString::fromLatin1(c.shown)) << c.typed;
        // What the box shows reads back as the same value.
        EXPECT_EQ(platform::readAmountText(QString::fromLatin1(c.shown), rule).value, r.value) << c.typed;
    }
}

TEST(AmountText, RefusalNamesTheFieldAndTheText)
{
    const AmountRule rule{2, dec("99999.99"), false};
    const QString m = platform::amountErrorMessage(QStringLiteral("Birim Fiyatı"), QStringLiteral("1.250,50"), rule,
                                                   AmountError::Unreadable);
    // The quotation marks belong to the expected text, and the amount must appear as typed, not
    // reformatted.
    EXPECT_TRUE(m.contains(QStringLiteral("\"Birim Fiyatı\""))) << m.toStdString();
    EXPECT_TRUE(m.contains(QStringLiteral("\"1.250,50\""))) << m.toStdString();
    // 200000 exceeds the limit, and the message must give that limit in mask form, with its
    // grouping comma.
    EXPECT_TRUE(platform::amountErrorMessage(QStringLiteral("X"), QStringLiteral("200000"), rule, AmountError::TooLarge)
                    .contains(QStringLiteral("99,999.99")));
}
