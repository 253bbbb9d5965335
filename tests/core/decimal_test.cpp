// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/decimal.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Records a failure for unreadable text and goes on with a default Decimal, since ASSERT cannot be
// used in a function that returns a value. Texts with exponents are accepted as well.
Decimal dec(const char *text) {
    auto value = Decimal::from_scientific(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

TEST(Decimal, ParsesPlainTextAndRefusesEverythingElse) {
    struct Case {
        const char *text;
        const char *plain;  // nullptr: no value
    };
    // Trailing zeros are kept, so +3.10 is written 3.10, while a plus sign and leading zeros are
    // lost. Blanks are not trimmed, and exponents are refused here although from_scientific()
    // takes them.
    const Case cases[] = {
        {"0", "0"},
        {"12", "12"},
        {"-0.5", "-0.5"},
        {"+3.10", "3.10"},
        {".5", "0.5"},
        {"5.", "5"},
        {"007", "7"},
        {"", nullptr},
        {"-", nullptr},
        {"+", nullptr},
        {".", nullptr},
        {"1.2.3", nullptr},
        {"1e3", nullptr},
        {"NaN", nullptr},
        {"Infinity", nullptr},
        {"inf", nullptr},
        {" 1", nullptr},
        {"1 ", nullptr},
        {"5-", nullptr},
        {"--5", nullptr},
        {"1_000", nullptr},
        {"\xd9\xa3", nullptr} /* Arabic-Indic three */,
    };
    for (const Case &c : cases) {
        const auto value = Decimal::from_plain(c.text);
        if (c.plain == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.text;
        } else {
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(value->to_plain(), c.plain) << c.text;
        }
    }
}

TEST(Decimal, ParsesExponentsWithinBounds) {
    // to_plain() writes the exponent out: 1.5E3 becomes 1500 and 2e-4 becomes 0.0002.
    EXPECT_EQ(dec("1.5E3").to_plain(), "1500");
    EXPECT_EQ(dec("2e-4").to_plain(), "0.0002");
    EXPECT_EQ(dec("-1.25e+1").to_plain(), "-12.5");
    // Besides malformed exponents, well-formed ones that are too large either way are refused,
    // even one with more digits than a 64-bit integer holds.
    for (const char *text :
         {"1e999999999", "1e-999999999", "1e", "1e+", "e5", "1e5.5", "1e99999999999999999999999"}) {
        EXPECT_FALSE(Decimal::from_scientific(text).has_value()) << text;
    }
}

TEST(Decimal, HugeInputStaysCheap) {
    const std::string digits(5000, '9');
    const auto value = Decimal::from_plain(digits);
    ASSERT_TRUE(value.has_value());
    // Adding 1 to 5000 nines carries through every digit and yields one digit more.
    EXPECT_EQ((*value + Decimal(1)).to_plain(), "1" + std::string(5000, '0'));
    EXPECT_EQ(value->rounded(2, Rounding::HalfAwayFromZero).to_plain(), digits + ".00");
    // One digit above the limit means no value at all; the text is not cut to fit.
    EXPECT_FALSE(Decimal::from_plain(std::string(Decimal::kMaxDigits + 1, '1')).has_value());
}

TEST(Decimal, ComparesByValue) {
    // Trailing zeros matter for writing but not for comparing, and a negative zero equals zero.
    EXPECT_EQ(dec("100.0"), dec("100.00"));
    EXPECT_EQ(dec("0"), dec("-0.000"));
    EXPECT_LT(dec("-1"), dec("0.001"));
    EXPECT_GT(dec("1e3"), dec("999.999"));
    EXPECT_LT(dec("-2"), dec("-1.5"));
}

TEST(Decimal, ArithmeticIsExact) {
    EXPECT_EQ((dec("0.1") + dec("0.2")).to_plain(), "0.3");
    EXPECT_EQ((dec("1.00") - dec("0.015")).to_plain(), "0.985");
    // No product is rounded: 33.33 × 3 is 99.99, and times 0.9 that is 89.991.
    EXPECT_EQ((dec("33.33") * dec("3") * dec("0.9")).to_plain(), "89.991");
    EXPECT_EQ((-dec("2.5")).abs().to_plain(), "2.5");
}

TEST(Decimal, DividesToTwentyEightDigitsTiesToEven) {
    struct Case {
        const char *dividend, *divisor, *quotient;
    };
    // Twenty-eight significant digits are kept, and the zero before the point is not one of them.
    // In the last row the quotient is 28 nines and a half. Its lower neighbour ends in an odd 9,
    // so it goes up and carries to 1E+28, while the row before ends in 8 and stays there.
    const Case cases[] = {
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"10", "4", "2.5"},
        {"100", "4", "25"},
        {"-1", "8", "-0.125"},
        {"10", "1.19", "8.403361344537815126050420168"},
        // 28 nines and a half: the tie goes to the even neighbour.
        {"99999999999999999999999999985", "10", "9999999999999999999999999998"},
        {"99999999999999999999999999995", "10", "1.000000000000000000000000000E+28"},
    };
    for (const Case &c : cases) {
        const Decimal q = dec(c.dividend).divided_by(dec(c.divisor));
        // The comparison is by value, so the quotient may differ from the table in trailing zeros
        // or in the way it is written.
        EXPECT_EQ(q, dec(c.quotient)) << c.dividend << " / " << c.divisor << " = " << q.to_plain();
    }
    // A zero divisor throws however many decimals it has, so callers must rule it out first.
    EXPECT_THROW(dec("1").divided_by(dec("0.00")), std::domain_error);
    EXPECT_TRUE(dec("0").divided_by(dec("7")).is_zero());
}

TEST(Decimal, RoundsBothWays) {
    struct Case {
        const char *value;
        int decimals;
        const char *away, *even;
    };
    // The two ways differ only at an exact half: 2.345 gives 2.35 or 2.34. With 2.355 both give
    // 2.36, as 6 is even, and 2.3451 lies above the half. A value that rounds to zero loses its
    // minus sign, so -0.004 is written 0.00.
    const Case cases[] = {
        {"2.345", 2, "2.35", "2.34"},       {"-2.345", 2, "-2.35", "-2.34"},
        {"2.355", 2, "2.36", "2.36"},       {"2.3451", 2, "2.35", "2.35"},
        {"1.5", 2, "1.50", "1.50"},         {"0.5", 0, "1", "0"},
        {"-0.004", 2, "0.00", "0.00"},      {"1234567.891", 2, "1234567.89", "1234567.89"},
        {"1.5E3", 2, "1500.00", "1500.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dec(c.value).to_fixed(c.decimals, Rounding::HalfAwayFromZero), c.away) << c.value;
        EXPECT_EQ(dec(c.value).to_fixed(c.decimals, Rounding::HalfEven), c.even) << c.value;
    }
}

}  // namespace
}  // namespace tarvello
