// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/german_amount.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

TEST(GermanAmount, ReadsAmountTexts) {
    struct Case {
        const char *text;
        const char *value;  // nullptr: no value
    };
    // A comma decides what points mean. With one, points are dropped as separators, so 1.234,56 is
    // 1234.56 and 1,000.50 is 1.0005. Without one, a single point is the decimal point and 1.234
    // stays 1.234, while 1.234.567 has one too many and no value. Ordinary blanks inside are
    // dropped.
    const Case cases[] = {
        {"1.234,56", "1234.56"},
        {"1.234", "1.234"},
        {"1,5", "1.5"},
        {"12,5 %", "12.5"},
        {"€ 1 234,50", "1234.50"},
        {"1.2.3,5", "123.5"},
        {"1,000.50", "1.0005"},
        {"-5,00", "-5"},
        {"+7", "7"},
        {"\t 19,00 €\n", "19"},
        {"\xc2\xa0"
         "42,10\xc2\xa0",
         "42.10"},  // no-break spaces at the ends
        {"1,234,56", nullptr},
        {"1.234.567", nullptr},
        {"5-", nullptr},
        {"abc", nullptr},
        {"", nullptr},
        {"   ", nullptr},
        {"€", nullptr},
        {"-", nullptr},
        {"+", nullptr},
        {",", nullptr},
        {"1\xc2\xa0"
         "234,50",
         nullptr},  // a no-break space inside stays and spoils it
        {"NaN", nullptr},
        {"Infinity", nullptr},
        {"-inf", nullptr},
        {"1e5", nullptr},
        {"1e999999999", nullptr},
        {"\xd9\xa1\xd9\xa2", nullptr},  // Arabic-Indic digits
        {"\xef\xbc\x91", nullptr},      // fullwidth one
    };
    for (const Case &c : cases) {
        const auto value = _to_decimal(QString::fromUtf8(c.text));
        if (c.value == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.text;
        } else {
            // ASSERT ends the test here, because the next line dereferences the value.
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(*value, *Decimal::from_plain(c.value)) << c.text;
        }
    }
    EXPECT_FALSE(_to_decimal(QString()).has_value());
}

TEST(GermanAmount, WritesMoneyForm) {
    struct Case {
        const char *value;
        const char *money;
    };
    // Grouping follows rounding: 999.995 becomes 1000.00 first and only then 1.000,00. Halves go
    // away from zero on both sides, and -0.001 is written without a minus sign.
    const Case cases[] = {
        {"2.345", "2,35"},
        {"-2.345", "-2,35"},
        {"1234567.891", "1.234.567,89"},
        {"0", "0,00"},
        {"-0.001", "0,00"},
        {"1.234", "1,23"},
        {"999.995", "1.000,00"},
        {"100", "100,00"},
        {"-1000", "-1.000,00"},
        {"123456", "123.456,00"},
        {"0.5", "0,50"},
        {"12345678.9", "12.345.678,90"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(_money(*Decimal::from_plain(c.value)).toStdString(), c.money) << c.value;
    }
}

TEST(GermanAmount, MoneyOfAnyParsedTextNeverFails) {
    // The decimals ,995 round up and carry through all 5000 nines, which gives a 1 followed by
    // 5000 zeros. Those 5001 digits make exactly 1667 groups of three, so the first group is a
    // full 100.
    const QString huge = QString(5000, QLatin1Char('9')) + QStringLiteral(",995");
    const auto value = _to_decimal(huge);
    ASSERT_TRUE(value.has_value());
    QString money = _money(*value);
    EXPECT_TRUE(money.startsWith(QStringLiteral("100.000,"))  // 5001 digits: groups of 3
                || money.startsWith(QStringLiteral("100.000.")));
    // remove() changes the text itself, so the check of the grouping has to come before it.
    EXPECT_EQ(money.remove(QLatin1Char('.')),
              QStringLiteral("1") + QString(5000, QLatin1Char('0')) + QStringLiteral(",00"));
}

TEST(GermanAmount, ImportAmountsConvertOrThrow) {
    // Either a German amount or one with a decimal point is accepted here, with blanks around it.
    EXPECT_EQ(_decimal_amount(QStringLiteral("1.234,56")), *Decimal::from_plain("1234.56"));
    EXPECT_EQ(_decimal_amount(QStringLiteral(" 1234.56 ")), *Decimal::from_plain("1234.56"));
    EXPECT_EQ(_decimal_amount(QStringLiteral("-0,5")), *Decimal::from_plain("-0.5"));
    // This reading is stricter than _to_decimal(): a euro sign, which is ignored there, makes it
    // throw here. Empty text throws as well instead of yielding no value.
    for (const char *text : {"1.234.56", "", "abc", "12 €", "NaN", "1e3"}) {
        EXPECT_THROW(_decimal_amount(QString::fromUtf8(text)), InvalidAmountError) << text;
    }
}

}  // namespace
}  // namespace tarvello
