// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/preflight_tax_modes.h"
#include "invoice_builder.h"
#include "preflight_findings.h"
#include "tarvello/zugferd_export/preflight.h"

#include "tarvello/core/tax_modes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvello::zugferd_export {
namespace {

using testing::finding_of;
using testing::in_tax_mode;
using testing::listed;
using testing::position;
using testing::taxed_position;
using testing::with;

// A position without a tax mode of its own counts under the invoice's mode. That is why this row
// beside an own 19 % position makes a conflict in a small-business invoice.
InvoiceRow row(const char *total) {
    return position(QStringLiteral("1"), QStringLiteral("Stück"), QStringLiteral("Leistung"),
                    QString::fromUtf8(total));
}

// The position's own mode takes precedence over the invoice's. A single position of 100,00 at 7 %
// in a 19 % invoice is measured against 7,00 of VAT, so 19,00 is refused.
InvoiceRow own(const char *total, int mode) {
    return taxed_position(QStringLiteral("1"), QStringLiteral("Stück"), QStringLiteral("Leistung"),
                          QString::fromUtf8(total), mode);
}

// The invoice in `mode` with one position of 100,00 and no VAT, to a buyer with a French VAT id.
InvoiceFields zero_rated(int mode) {
    // Callers wrap this in a further with() to blank or replace single fields. The buyer's VAT id
    // is set for each mode because reverse charge and intra-community supply are refused without
    // it. The totals fit (100,00 + 0,00 = 100,00), so no amount check adds a finding.
    return with(in_tax_mode(mode, {row("100,00")}, "100,00", "0,00", "100,00"),
                {{"buyer_vat_id", "FR61954506077"}});
}

// 19 % beside an intra-community supply and an export.
InvoiceFields to_three_modes() {
    // Only the first position carries VAT: 19,00 on 100,00, and 180,00 + 19,00 = 199,00. The
    // amounts fit, which leaves the conflicts between the modes as the only findings.
    return with(
        in_tax_mode(TAX_STANDARD,
                    {row("100,00"), own("50,00", TAX_INTRA_COMMUNITY), own("30,00", TAX_EXPORT)},
                    "180,00", "19,00", "199,00"),
        {{"buyer_vat_id", "FR61954506077"}});
}

// The order of the two names matters, as the text is compared as a whole. It does not follow the
// invoice: exempt is named before not taxable even where the invoice itself is in the not taxable
// mode.
std::string conflict(const char *first, const char *second) {
    return std::string("Positionen mit „") + first + "“ und Positionen mit „" + second +
           "“ können nicht in einer Rechnung stehen. Bitte die Besteuerung der Positionen prüfen "
           "oder getrennte Rechnungen schreiben.";
}

const char *const SMALL_BUSINESS = "Kleinunternehmerregelung (§ 19 UStG)";
const char *const REVERSE_CHARGE =
    "Steuerschuldnerschaft des Leistungsempfängers (Reverse Charge, § 13b UStG)";
// Begins with a space because it is joined onto a finished sentence. Here the findings about the
// seller's missing numbers end with it, those about the buyer do not.
const char *const ENTER = " Bitte im Reiter „Firma“ eintragen und speichern.";

TEST(PreflightTaxModes, RefusesWhatTheRulesRejectWithGermanFindings) {
    struct Case {
        const char *what;
        InvoiceFields invoice;
        std::vector<std::string> findings;
    };
    // The cases with amounts tell two VAT checks apart. 89,99 × 19 % = 17,10 and 110,13 × 7 % =
    // 7,71 make 24,81. A VAT of 24,82 is one cent off and gets the finding that names both sums,
    // while 38,02, which is 19 % of the whole 200,12, gets the general one. An exempt invoice has
    // a sum of 0,00, so even 0,01 is refused.
    const Case cases[] = {
        {"small business with a 19 % position",
         in_tax_mode(TAX_SMALL_BUSINESS, {row("100,00"), own("100,00", TAX_STANDARD)}, "200,00",
                     "19,00", "219,00"),
         {conflict("19 % Umsatzsteuer", SMALL_BUSINESS)}},
        {"reverse charge with a 7 % position",
         with(in_tax_mode(TAX_REVERSE_CHARGE, {row("100,00"), own("100,00", TAX_REDUCED)}, "200,00",
                          "7,00", "207,00"),
              {{"buyer_vat_id", "DE987654321"}}),
         {conflict("7 % Umsatzsteuer", REVERSE_CHARGE)}},
        {"not taxable beside exempt",
         in_tax_mode(TAX_NOT_TAXABLE, {row("100,00"), own("50,00", TAX_EXEMPT)}, "150,00", "0,00",
                     "150,00"),
         {conflict("Steuerfreie Leistung nach § 4 UStG",
                   "Nicht steuerbare Leistung (z. B. Leistungsort im Ausland)")}},
        {"export beside 19 % and intra-community beside 7 %: every pair once",
         to_three_modes(),
         {conflict("19 % Umsatzsteuer",
                   "Innergemeinschaftliche Lieferung – steuerfrei (§ 4 Nr. 1 Buchst. b i. V. m. "
                   "§ 6a UStG)"),
          conflict("19 % Umsatzsteuer",
                   "Ausfuhrlieferung – steuerfrei (§ 4 Nr. 1 Buchst. a i. V. m. § 6 UStG)")}},
        {"reverse charge without the buyer's VAT id",
         with(zero_rated(TAX_CONSTRUCTION_REVERSE_CHARGE), {{"buyer_vat_id", ""}}),
         {"Rechnungsempfänger: USt-IdNr. fehlt. Bei Steuerschuldnerschaft des "
          "Leistungsempfängers (§ 13b UStG) muss sie auf der Rechnung stehen (§ 14a UStG)."}},
        {"intra-community supply without any VAT id",
         with(zero_rated(TAX_INTRA_COMMUNITY), {{"buyer_vat_id", ""}, {"seller_vat_id", ""}}),
         {std::string("Rechnungssteller: USt-IdNr. fehlt. Eine innergemeinschaftliche Lieferung "
                      "nennt die USt-IdNr. beider Seiten (§ 14a UStG).") +
              ENTER,
          "Rechnungsempfänger: USt-IdNr. fehlt. Eine innergemeinschaftliche Lieferung nennt die "
          "USt-IdNr. beider Seiten (§ 14a UStG)."}},
        {"intra-community supply to a German VAT id",
         with(zero_rated(TAX_INTRA_COMMUNITY), {{"buyer_vat_id", "DE987654321"}}),
         {"Rechnungsempfänger: Die USt-IdNr. „DE987654321“ gehört zu keinem anderen "
          "EU-Mitgliedstaat. Eine innergemeinschaftliche Lieferung geht an einen Unternehmer in "
          "einem anderen EU-Mitgliedstaat."}},
        {"export without the seller's VAT id",
         with(zero_rated(TAX_EXPORT), {{"seller_vat_id", ""}}),
         {std::string("Rechnungssteller: USt-IdNr. fehlt. Eine E-Rechnung über eine "
                      "Ausfuhrlieferung nennt die USt-IdNr. des Rechnungsstellers.") +
          ENTER}},
        {"not taxable without the seller's tax number",
         with(zero_rated(TAX_NOT_TAXABLE), {{"seller_tax", ""}}),
         {std::string("Rechnungssteller: Steuernummer fehlt. Eine E-Rechnung über nicht "
                      "steuerbare Leistungen darf keine USt-IdNr. nennen und weist den "
                      "Rechnungssteller deshalb mit der Steuernummer aus.") +
          ENTER}},
        {"an imported 16 % under the exempt mode",
         with(in_tax_mode(TAX_EXEMPT, {row("100,00")}, "100,00", "16,00", "116,00"),
              {{"vat_rate", "16"}}),
         {"Der Umsatzsteuersatz 16 % passt nicht zur Besteuerung „Steuerfreie Leistung nach § 4 "
          "UStG“. Unterstützt werden 19 % und 7 % Umsatzsteuer und die Besteuerungsarten ohne "
          "Umsatzsteuer (0 %)."}},
        {"7 % and 19 % with the VAT a cent off the rates' sum",
         in_tax_mode(TAX_STANDARD, {row("89,99"), own("110,13", TAX_REDUCED)}, "200,12", "24,82",
                     "224,94"),
         {"Umsatzsteuerbetrag (24,82 €) und die Umsatzsteuer der Positionen nach Steuersätzen "
          "(24,81 €) müssen für die E-Rechnung auf den Cent genau übereinstimmen. Bitte den "
          "Umsatzsteuerbetrag korrigieren."}},
        {"7 % and 19 % with the VAT at 19 % of everything",
         in_tax_mode(TAX_STANDARD, {row("89,99"), own("110,13", TAX_REDUCED)}, "200,12", "38,02",
                     "238,14"),
         {"Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag."}},
        {"every position at 7 % under the 19 % mode, VAT at 19 %",
         in_tax_mode(TAX_STANDARD, {own("100,00", TAX_REDUCED)}, "100,00", "19,00", "119,00"),
         {"Umsatzsteuerbetrag passt nicht zum angegebenen Steuersatz und Nettobetrag."}},
        {"no VAT on an exempt invoice means exactly none",
         in_tax_mode(TAX_EXEMPT, {row("100,00")}, "100,00", "0,01", "100,01"),
         {"Umsatzsteuerbetrag (0,01 €) und die Umsatzsteuer der Positionen nach Steuersätzen "
          "(0,00 €) müssen für die E-Rechnung auf den Cent genau übereinstimmen. Bitte den "
          "Umsatzsteuerbetrag korrigieren."}},
    };
    // EXPECT_EQ does not end the test, so the remaining cases still run after a failure and the
    // case's name tells which one went wrong.
    for (const Case &c : cases) {
        EXPECT_EQ(finding_of(c.invoice), listed(c.findings)) << c.what;
    }
}

// The same invoice goes through under each mode in the table, so a difference between two results
// comes from the mode alone.
TEST(PreflightTaxModes, MapsEachModeOntoItsCategoryAndExemptionReason) {
    struct Case {
        int mode;
        const char *category;
        const char *rate;  // nullptr: no rate at all
        const char *reason;
        const char *code;  // nullptr: none
    };
    // Both reverse-charge modes lead to the same category, reason and code, so the result no
    // longer tells them apart. Small business shares E with exempt and differs only in the reason.
    const Case cases[] = {
        {TAX_EXEMPT, "E", "0", "Steuerfreie Leistung nach § 4 UStG", nullptr},
        {TAX_NOT_TAXABLE, "O", nullptr, "Nicht steuerbare Leistung", "VATEX-EU-O"},
        {TAX_SMALL_BUSINESS, "E", "0", "Kleinunternehmer gemäß § 19 UStG", nullptr},
        {TAX_REVERSE_CHARGE, "AE", "0", "Steuerschuldnerschaft des Leistungsempfängers",
         "VATEX-EU-AE"},
        {TAX_CONSTRUCTION_REVERSE_CHARGE, "AE", "0",
         "Steuerschuldnerschaft des Leistungsempfängers", "VATEX-EU-AE"},
        {TAX_INTRA_COMMUNITY, "K", "0", "Steuerfreie innergemeinschaftliche Lieferung",
         "VATEX-EU-IC"},
        {TAX_EXPORT, "G", "0", "Steuerfreie Ausfuhrlieferung", "VATEX-EU-G"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.category);
        // Kept in a named variable because the references below point into it and would dangle
        // with a temporary.
        const facturx::DataMap map = validate_zugferd_data(zero_rated(c.mode));
        const facturx::DataMap &breakdown = map.list(QStringLiteral("BG-23")).at(0);
        const facturx::DataMap &line = map.list(QStringLiteral("BG-25")).at(0);
        EXPECT_EQ(breakdown.text(QStringLiteral("BT-118")).toStdString(), c.category);
        EXPECT_EQ(line.text(QStringLiteral("BT-151")).toStdString(), c.category);
        EXPECT_EQ(breakdown.text(QStringLiteral("BT-120")).toStdString(), c.reason);
        // Presence is checked on its own: a mode without a code must leave the term out, not fill
        // it with an empty text.
        EXPECT_EQ(breakdown.contains(QStringLiteral("BT-121")), c.code != nullptr);
        // Comparing a std::string with a null pointer is undefined behaviour, so the text is
        // compared only where a code is given.
        if (c.code != nullptr) {
            EXPECT_EQ(breakdown.text(QStringLiteral("BT-121")).toStdString(), c.code);
        }
        // No rate is not the same as a rate of 0. Not taxable must lack the term in the breakdown
        // and on the line, the other modes must write 0.
        EXPECT_EQ(breakdown.contains(QStringLiteral("BT-119")), c.rate != nullptr);
        EXPECT_EQ(line.contains(QStringLiteral("BT-152")), c.rate != nullptr);
        if (c.rate != nullptr) {
            EXPECT_EQ(breakdown.text(QStringLiteral("BT-119")).toStdString(), c.rate);
        }
        // Not taxable here: the e-invoice may name no VAT id of either party.
        const bool vat_ids = c.mode != TAX_NOT_TAXABLE;
        EXPECT_EQ(map.map(QStringLiteral("BG-4")).contains(QStringLiteral("vat_identifier")),
                  vat_ids);
        // zero_rated() sets the buyer's id in each mode, so its absence here comes from the
        // mapping and not from the input.
        EXPECT_EQ(map.map(QStringLiteral("BG-7")).contains(QStringLiteral("vat_identifier")),
                  vat_ids);
        // The French id is there in each round, yet only the intra-community supply may turn it
        // into a delivery country.
        EXPECT_EQ(map.contains(QStringLiteral("BT-80")), c.mode == TAX_INTRA_COMMUNITY);
    }
}

TEST(PreflightTaxModes, SeveralRatesMakeOneBreakdownEachFromTheRows) {
    // Two of the three positions share 7 % and must fall into one breakdown: 100,00 + 10,13 =
    // 110,13. The row without a mode takes the invoice's 19 %. The VAT is 17,10 + 7,71 = 24,81 and
    // the gross 200,12 + 24,81 = 224,93.
    const facturx::DataMap map = validate_zugferd_data(in_tax_mode(
        TAX_STANDARD, {row("89,99"), own("100,00", TAX_REDUCED), own("10,13", TAX_REDUCED)},
        "200,12", "24,81", "224,93"));
    const facturx::DataMap::List &breakdowns = map.list(QStringLiteral("BG-23"));
    // ASSERT ends the test here, because the loop below indexes two entries without a check of its
    // own.
    ASSERT_EQ(breakdowns.size(), 2u);
    // One row for each breakdown, with net, VAT, category and rate; the 19 % one has to come
    // first.
    const char *expected[][4] = {{"89.99", "17.10", "S", "19"}, {"110.13", "7.71", "S", "7"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(breakdowns[i].text(QStringLiteral("BT-116")).toStdString(), expected[i][0]);
        EXPECT_EQ(breakdowns[i].text(QStringLiteral("BT-117")).toStdString(), expected[i][1]);
        EXPECT_EQ(breakdowns[i].text(QStringLiteral("BT-118")).toStdString(), expected[i][2]);
        EXPECT_EQ(breakdowns[i].text(QStringLiteral("BT-119")).toStdString(), expected[i][3]);
        EXPECT_FALSE(breakdowns[i].contains(QStringLiteral("BT-120")));
    }
    EXPECT_EQ(map.text(QStringLiteral("BT-110")).toStdString(), "24.81");
    const facturx::DataMap::List &lines = map.list(QStringLiteral("BG-25"));
    EXPECT_EQ(lines.at(0).text(QStringLiteral("BT-152")).toStdString(), "19");
    EXPECT_EQ(lines.at(1).text(QStringLiteral("BT-152")).toStdString(), "7");
}

TEST(PreflightTaxModes, DeliveryCountryFromTheBuyersVatId) {
    // The prefix cannot be passed on as it stands: a leading blank is dropped, EL becomes GR and
    // XI becomes GB. No country comes from a German id, from the Swiss one or from an empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"FR61954506077", "FR"}, {" ATU12345678", "AT"},   {"EL123456789", "GR"},
        {"XI123456789", "GB"},   {"DE987654321", nullptr}, {"CHE123456789", nullptr},
        {"", nullptr},
    };
    for (const auto &[vat_id, country] : cases) {
        const std::optional<QString> found = delivery_country(QString::fromLatin1(vat_id));
        EXPECT_EQ(found.has_value(), country != nullptr) << vat_id;
        // Both are needed, since reading an empty optional and comparing with a null pointer are
        // undefined. If just one of them is set, the check above has already reported it.
        if (found && country) {
            EXPECT_EQ(found->toStdString(), country) << vat_id;
        }
    }
    const facturx::DataMap map = validate_zugferd_data(zero_rated(TAX_INTRA_COMMUNITY));
    EXPECT_EQ(map.text(QStringLiteral("BT-80")).toStdString(), "FR");
    // The buyer of an intra-community supply lives there too; every other buyer in Germany.
    EXPECT_EQ(map.map(QStringLiteral("BG-7")).text(QStringLiteral("country_code")).toStdString(),
              "FR");
    EXPECT_EQ(validate_zugferd_data(zero_rated(TAX_EXPORT))
                  .map(QStringLiteral("BG-7"))
                  .text(QStringLiteral("country_code"))
                  .toStdString(),
              "DE");
}

}  // namespace
}  // namespace tarvello::zugferd_export
