// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/amount_rules.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/core/tax_modes.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Lets one text column of a table hold both an amount and a refusal. The amount is compared as
// written, in cents, so a test of the exact value needs a comparison of its own.
QString money_or_none(const std::optional<Decimal> &value) {
    return value ? _money(*value) : QStringLiteral("none");
}

TEST(LineTotal, QuantityTimesPriceLessDiscount) {
    struct Case {
        const char *quantity, *price, *discount, *expected;
    };
    // An empty or unreadable discount counts as none, but a readable one below 0 or above 100
    // gives no total, and neither does an empty or unreadable quantity or price. A negative
    // quantity is allowed: -2 × 5,00 is -10,00.
    const Case cases[] = {
        {"3", "33,33", "10 %", "89,99"},  // 89.991 exact, shown in cents
        {"2", "5,00", "abc", "10,00"},    // unreadable discount counts as none
        {"2", "5,00", "", "10,00"},
        {"1,5", "2,00", "100 %", "0,00"},
        {"2", "5,00", "0 %", "10,00"},
        {"3", "33,33", "150", "none"},  // out of range: row left alone
        {"3", "33,33", "-1", "none"},
        {"abc", "5,00", "0 %", "none"},
        {"1", "", "0 %", "none"},
        {"-2", "5,00", "0 %", "-10,00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(
            money_or_none(line_total(QString::fromUtf8(c.quantity), QString::fromUtf8(c.price),
                                     QString::fromUtf8(c.discount))),
            QString::fromUtf8(c.expected))
            << c.quantity << " × " << c.price << " − " << c.discount;
    }
    // The line total is exact; only writing it rounds.
    EXPECT_EQ(line_total(QStringLiteral("3"), QStringLiteral("33,33"), QStringLiteral("10")),
              Decimal(89991, -3));
}

// The typed amount is kept, rounded to cents, and the other two follow from it. In each row net
// and tax add up to the gross amount to the cent.
TEST(InvoiceTotals, FromWhicheverFieldWasTyped) {
    struct Case {
        const char *source, *entered, *rate, *net, *vat, *gross;
    };
    // Halves round away from zero: 19 % of 1,50 is 0.285 and becomes 0,29. From a gross amount the
    // net is rounded first and the tax is the rest: 10,00 / 1.19 gives 8,40, which leaves 1,60.
    // From a tax amount 1,00 / 0.19 gives a net of 5,26, while at rate 0, where that division is
    // impossible, the net is 0,00. Rounding 2,345 to 2,35 before adding matters, because the
    // unrounded sum 2.79055 would be written 2,79 and not 2,80.
    const Case cases[] = {
        {"net", "1,50", "19", "1,50", "0,29", "1,79"},
        {"net", "100", "16", "100,00", "16,00", "116,00"},
        {"net", "100", "0", "100,00", "0,00", "100,00"},
        {"gross", "10,00", "19", "8,40", "1,60", "10,00"},
        {"gross", "100", "7", "93,46", "6,54", "100,00"},
        {"gross", "1.000", "19", "0,84", "0,16", "1,00"},  // no comma: one euro
        {"gross", "100", "0", "100,00", "0,00", "100,00"},
        {"vat", "1,00", "19", "5,26", "1,00", "6,26"},
        {"vat", "19", "0", "0,00", "19,00", "19,00"},
        {"net", "2,345", "19", "2,35", "0,45", "2,80"},  // entered amount is taken in cents
    };
    for (const Case &c : cases) {
        // Both texts are dereferenced unchecked, so a new row needs a readable amount and a
        // readable rate.
        const auto totals = invoice_totals(QString::fromLatin1(c.source),
                                           *_to_decimal(QString::fromUtf8(c.entered)),
                                           *_to_decimal(QString::fromLatin1(c.rate)));
        // ASSERT leaves the test here, because the lines below dereference the result.
        ASSERT_TRUE(totals) << c.source << " " << c.entered;
        EXPECT_EQ(_money(totals->net), QString::fromLatin1(c.net)) << c.source << " " << c.entered;
        EXPECT_EQ(_money(totals->vat), QString::fromLatin1(c.vat)) << c.source << " " << c.entered;
        EXPECT_EQ(_money(totals->gross), QString::fromLatin1(c.gross))
            << c.source << " " << c.entered;
    }
    // Rates of 0 and 100 bound the permitted range; one hundredth above it is already refused.
    for (const char *rate : {"-1", "100,01", "250"}) {
        EXPECT_FALSE(invoice_totals(QStringLiteral("net"), Decimal(100),
                                    *_to_decimal(QString::fromLatin1(rate))))
            << rate;
    }
    // Amounts far beyond any invoice still come out, just not as anything useful.
    const Decimal huge = *_to_decimal(QStringLiteral("9").repeated(40));
    EXPECT_TRUE(invoice_totals(QStringLiteral("gross"), huge, Decimal(19)));
    EXPECT_TRUE(invoice_totals(QStringLiteral("vat"), huge, Decimal(7)));
}

TEST(Warnings, OneCentIsNoDifference) {
    // 3 × 33,33 less 10 % is exactly 89.991, shown as 89,99.
    const QString q = QStringLiteral("3"), p = QStringLiteral("33,33"), d = QStringLiteral("10 %");
    EXPECT_FALSE(
        position_mismatch(QStringLiteral("2"), q, p, d, _to_decimal(QStringLiteral("90,00"))));
    // 89,98 is 0.011 below the exact total but one cent below the total in cents, and it still
    // gives no warning.
    EXPECT_FALSE(
        position_mismatch(QStringLiteral("2"), q, p, d, _to_decimal(QStringLiteral("89,98"))));
    EXPECT_EQ(position_mismatch(QStringLiteral("2"), q, p, d, _to_decimal(QStringLiteral("95,00"))),
              QStringLiteral("Position 2: erwartet 89,99 €, eingetragen 95,00 €"));
    // Two cents are a difference. The position is a text and goes into the message unchanged,
    // which is why its leading blank shows up as a second space.
    EXPECT_EQ(
        position_mismatch(QStringLiteral(" 2a"), q, p, d, _to_decimal(QStringLiteral("90,01"))),
        QStringLiteral("Position  2a: erwartet 89,99 €, eingetragen 90,01 €"));
    // Rows without a computable or readable total are no rows to warn about.
    EXPECT_FALSE(position_mismatch(QStringLiteral("1"), q, p, QStringLiteral("150"),
                                   _to_decimal(QStringLiteral("95,00"))));
    // An entered total that could not be read arrives as nullopt and gives no warning either.
    EXPECT_FALSE(position_mismatch(QStringLiteral("1"), q, p, d, std::nullopt));

    const auto amount = [](const char *text) { return _to_decimal(QString::fromLatin1(text)); };
    // Both comparisons sit at the tolerated cent: 100,01 against 100,00, and 100,00 + 19,00
    // against 119,01.
    EXPECT_TRUE(
        totals_warnings(amount("100,01"), amount("100,00"), amount("19,00"), amount("119,01"))
            .isEmpty());
    // With two cents each, both warnings appear, the one on the line sum first. The order counts,
    // since the lists are compared element by element.
    EXPECT_EQ(
        totals_warnings(amount("100,02"), amount("100,00"), amount("19,00"), amount("119,02")),
        (QStringList{QStringLiteral("Positionssumme 100,02 € weicht vom Nettobetrag "
                                    "100,00 € ab"),
                     QStringLiteral("Netto + Umsatzsteuer stimmt nicht mit dem "
                                    "Gesamtbetrag überein")}));
    // Without a readable line total or with any amount missing there is nothing to compare.
    EXPECT_TRUE(
        totals_warnings(std::nullopt, amount("100,00"), std::nullopt, amount("5,00")).isEmpty());

    // The warnings come without a final full stop. They are joined by "; ", and the status adds
    // the stop and the closing request itself.
    EXPECT_EQ(calculation_warning_status(
                  {QStringLiteral("Position 2: erwartet 89,99 €, eingetragen 95,00 €"),
                   QStringLiteral("Netto + Umsatzsteuer stimmt nicht mit dem Gesamtbetrag "
                                  "überein")}),
              QStringLiteral("Prüfhinweis: Position 2: erwartet 89,99 €, eingetragen 95,00 €; "
                             "Netto + Umsatzsteuer stimmt nicht mit dem Gesamtbetrag überein. "
                             "Bitte Angaben prüfen."));
}

TEST(TaxModes, RatesOfLabelsAndModesOfRates) {
    const std::vector<TaxMode> modes = default_tax_modes();
    // The fixed indexes below rely on this count, so a wrong one ends the test.
    ASSERT_EQ(modes.size(), 9U);
    EXPECT_EQ(modes[0].label, QStringLiteral("19 % Umsatzsteuer"));
    EXPECT_EQ(modes[6].label, QStringLiteral("Bauleistungen – Steuerschuldnerschaft des "
                                             "Leistungsempfängers (§ 13b Abs. 2 Nr. 4 UStG)"));
    // Only the first two labels name a rate above zero. The label at index 6 contains the numbers
    // 13, 2 and 4 but no percentage, and must be read as 0.
    for (std::size_t index = 0; index < modes.size(); ++index) {
        const Decimal expected = index == 0 ? Decimal(19) : index == 1 ? Decimal(7) : Decimal(0);
        EXPECT_EQ(rate_in_label(modes[index].label), expected) << index;
        EXPECT_EQ(modes[index].rate, QString::fromStdString(expected.to_plain())) << index;
    }
    EXPECT_EQ(rate_in_label(QStringLiteral("ermäßigt 5,5 %")), Decimal(55, -1));

    // Index 2, the first mode with rate 0, is also the fallback for rates without a mode, such as
    // 16, and for empty or unreadable texts. Equal value is not enough for a match: 19.00 and 19,0
    // find index 0, but 19.000 falls back to 2.
    const std::pair<const char *, int> rates[] = {
        {"19", 0}, {"19.00", 0}, {"19,0", 0}, {" 19 % ", 0}, {"7", 1},      {"7,00", 1},
        {"16", 2}, {"5,5", 2},   {"0", 2},    {"", 2},       {"19.000", 2}, {"abc", 2},
    };
    for (const auto &[rate, index] : rates) {
        EXPECT_EQ(tax_mode_index_for(modes, QString::fromLatin1(rate)), index) << rate;
    }
}

}  // namespace
}  // namespace tarvello
