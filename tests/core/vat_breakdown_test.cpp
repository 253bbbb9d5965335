// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/vat_breakdown.h"
#include "tarvello/core/tax_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvello {
namespace {

// Feeds invoice lines of tax mode, rate and net amount to vat_breakdown() and checks the groups
// that come back, first one by one and then summed by breakdown_sums(). The remaining tests pin
// down the tax mode list that the grouping takes as its second argument: labels, categories,
// exemption texts, which modes exclude each other, and how a rate is written in German. Amounts
// are plain text with a decimal point, and this helper dereferences the parsed result directly, so
// a literal must be one that from_plain() accepts.
Decimal number(const char *text) { return *Decimal::from_plain(text); }

// The group a case expects. Rate and net are parsed and compared as Decimal, but vat is compared
// as text, so its two decimals matter: "0.00" would not match "0".
struct Group {
    int tax_mode;
    const char *category;
    const char *rate;
    const char *net;
    const char *vat;
};

// VAT follows the rate on the lines, not the mode: 100 at 16 under the exempt mode yields 16.00,
// and the exempt line at 0 lands in a second group although mode and category agree.
TEST(VatBreakdown, OneGroupPerCategoryAndRateWithItsVatRoundedToCents) {
    struct Case {
        const char *what;
        std::vector<TaxedLine> lines;
        std::vector<Group> groups;
    };
    // The half-cent case tells rounding per group from rounding per line. The sum 1.50 at 19 % is
    // 0.285 and becomes 0.29, while 0.75 alone gives 0.1425, so two rounded lines would add up to
    // only 0.28.
    const Case cases[] = {
        {"no lines", {}, {}},
        {"7 % and 19 % with discounted and third-priced lines",
         {{TAX_STANDARD, number("19"), number("89.99")},
          {TAX_REDUCED, number("7"), number("100.00")},
          {TAX_REDUCED, number("7"), number("10.13")},
          {TAX_STANDARD, number("19"), number("0.01")}},
         {{TAX_STANDARD, "S", "19", "90.00", "17.10"}, {TAX_REDUCED, "S", "7", "110.13", "7.71"}}},
        {"half a cent goes up, for the group's sum only",
         {{TAX_STANDARD, number("19"), number("0.75")},
          {TAX_STANDARD, number("19"), number("0.75")}},
         {{TAX_STANDARD, "S", "19", "1.50", "0.29"}}},
        {"a rate field of 16 under the exempt mode stays a group of its own",
         {{TAX_EXEMPT, number("16"), number("100")}, {TAX_EXEMPT, number("0"), number("5")}},
         {{TAX_EXEMPT, "E", "16", "100", "16.00"}, {TAX_EXEMPT, "E", "0", "5", "0.00"}}},
        {"both reverse-charge modes are one category; the box's first mode names it",
         {{TAX_CONSTRUCTION_REVERSE_CHARGE, number("0"), number("300")},
          {TAX_REVERSE_CHARGE, number("0"), number("200")}},
         {{TAX_REVERSE_CHARGE, "AE", "0", "500", "0.00"}}},
        {"in the order of the box, whatever the rows' order",
         {{TAX_EXPORT, number("0"), number("1")},
          {TAX_INTRA_COMMUNITY, number("0"), number("2")},
          {TAX_REDUCED, number("7"), number("3")},
          {TAX_STANDARD, number("19"), number("4")},
          {TAX_EXEMPT, number("0"), number("5")}},
         {{TAX_STANDARD, "S", "19", "4", "0.76"},
          {TAX_REDUCED, "S", "7", "3", "0.21"},
          {TAX_EXEMPT, "E", "0", "5", "0.00"},
          {TAX_INTRA_COMMUNITY, "K", "0", "2", "0.00"},
          {TAX_EXPORT, "G", "0", "1", "0.00"}}},
        {"a mode outside the box counts as the first",
         {{42, number("19"), number("10")}, {-1, number("19"), number("10")}},
         {{TAX_STANDARD, "S", "19", "20", "3.80"}}},
    };
    // The order of this list decides the order of the groups, and which mode names a category
    // shared by two modes.
    const std::vector<TaxMode> modes = default_tax_modes();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<VatGroup> groups = vat_breakdown(c.lines, modes);
        // Stops this test on a wrong count, because the loop below indexes both vectors with the
        // same i.
        ASSERT_EQ(groups.size(), c.groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].tax_mode, c.groups[i].tax_mode) << i;
            EXPECT_EQ(groups[i].category.toStdString(), c.groups[i].category) << i;
            EXPECT_EQ(groups[i].rate, number(c.groups[i].rate)) << i;
            EXPECT_EQ(groups[i].net, number(c.groups[i].net)) << i;
            EXPECT_EQ(groups[i].vat.to_plain(), c.groups[i].vat) << i;
        }
    }
}

// The VAT total adds the rounded group amounts: 89.99 at 19 % gives 17.10 and 110.13 at 7 % gives
// 7.71, together 24.81.
TEST(VatBreakdown, SumsTheGroups) {
    const BreakdownSums sums =
        breakdown_sums(vat_breakdown({{TAX_STANDARD, number("19"), number("89.99")},
                                      {TAX_REDUCED, number("7"), number("110.13")}},
                                     default_tax_modes()));
    EXPECT_EQ(sums.net, number("200.12"));
    EXPECT_EQ(sums.vat, number("24.81"));
}

TEST(TaxModes, EveryModeHasItsCategoryShortLabelAndExemptionReason) {
    struct Expected {
        const char *short_label;
        const char *category;
        const char *reason;
        const char *code;
    };
    // Rows are found by mode index, so their order must be that of default_tax_modes(), and a new
    // mode needs its row at the matching position.
    const Expected expected[] = {
        {"19 %", "S", "", ""},
        {"7 %", "S", "", ""},
        {"0 % (§ 4)", "E", "Steuerfreie Leistung nach § 4 UStG", ""},
        {"0 % (nicht steuerbar)", "O", "Nicht steuerbare Leistung", "VATEX-EU-O"},
        {"0 % (§ 19)", "E", "Kleinunternehmer gemäß § 19 UStG", ""},
        {"0 % (§ 13b)", "AE", "Steuerschuldnerschaft des Leistungsempfängers", "VATEX-EU-AE"},
        {"0 % (§ 13b Bau)", "AE", "Steuerschuldnerschaft des Leistungsempfängers", "VATEX-EU-AE"},
        {"0 % (§ 6a)", "K", "Steuerfreie innergemeinschaftliche Lieferung", "VATEX-EU-IC"},
        {"0 % (§ 6)", "G", "Steuerfreie Ausfuhrlieferung", "VATEX-EU-G"},
    };
    const std::vector<TaxMode> modes = default_tax_modes();
    ASSERT_EQ(modes.size(), std::size_t(TAX_MODE_COUNT));
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].short_label.toStdString(), expected[i].short_label) << i;
        EXPECT_EQ(modes[i].category.toStdString(), expected[i].category) << i;
        EXPECT_EQ(modes[i].exemption_reason.toStdString(), expected[i].reason) << i;
        EXPECT_EQ(modes[i].exemption_code.toStdString(), expected[i].code) << i;
        // The short label names the rate the mode stands for.
        EXPECT_EQ(rate_in_label(modes[i].short_label), rate_in_label(modes[i].label)) << i;
    }
}

TEST(TaxModes, ModesThatExcludeEachOtherInOneInvoice) {
    // Row: mode; columns: the modes it may not share an invoice with (x).
    const char *table[] = {
        // 012345678
        "...xxxxxx",  // 19 %
        "...xxxxxx",  // 7 %
        "...xx....",  // § 4
        "xxx.xxxxx",  // not taxable
        "xxxx.xxxx",  // § 19
        "xx.xx....",  // § 13b
        "xx.xx....",  // § 13b construction
        "xx.xx....",  // intra-community
        "xx.xx....",  // export
    };
    // Goes through ordered pairs, so the answer must be the same whichever mode is passed first,
    // and a mode must not exclude itself.
    for (int first = 0; first < TAX_MODE_COUNT; ++first) {
        for (int second = 0; second < TAX_MODE_COUNT; ++second) {
            EXPECT_EQ(tax_modes_exclude(first, second), table[first][second] == 'x')
                << first << " with " << second;
        }
    }
}

// Only the decimal separator changes. Decimals are kept as given, so 19.00 becomes 19,00 and is
// not shortened to 19.
TEST(TaxModes, GermanRateText) {
    EXPECT_EQ(german_rate(number("19")).toStdString(), "19");
    EXPECT_EQ(german_rate(number("7.5")).toStdString(), "7,5");
    EXPECT_EQ(german_rate(number("19.00")).toStdString(), "19,00");
}

}  // namespace
}  // namespace tarvello
