// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_content.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Checks the texts an invoice page prints before anything is painted: sender line, footer,
// descriptions, table cells, totals, tax reasons and address. Most tests build an InvoiceFields in
// memory, pass it to one or two functions and compare strings, so amounts go in and come out in
// German notation. Rows come from `row`, whose cells run position, quantity, unit, description,
// price, discount, total, though its parameters start with the discount. It leaves the row's own
// tax mode empty, so the row follows the invoice's mode; `taxed` builds on it and sets that mode.
InvoiceRow row(const QString &discount, const QString &total, const QString &price = "1,00") {
    return {{"1", "1", "Stück", "Arbeit", price, discount, total}, QString(), true, std::nullopt};
}

// Starts from an empty profile and fills it step by step, so each expectation shows which
// separators and labels vanish along with an empty value.
TEST(InvoiceContent, SenderLineAndFooterLeaveEmptyValuesOut) {
    CompanyProfile profile;
    EXPECT_EQ(sender_line(profile), "");
    // A block without values has to be an empty list, not a list of blank lines or of labels such
    // as "IBAN: " with nothing behind them.
    for (const QStringList &block : footer_blocks(profile)) {
        EXPECT_TRUE(block.isEmpty());
    }
    profile.company_name = "Muster GmbH";
    profile.city = "Berlin";
    profile.vat_id = "DE1";
    profile.iban = "DE02";
    EXPECT_EQ(sender_line(profile), "Muster GmbH · Berlin");
    // The blocks have fixed places even when short: name and address first, tax data second, bank
    // data third.
    const auto blocks = footer_blocks(profile);
    EXPECT_EQ(blocks[0], (QStringList{"Muster GmbH", "Berlin"}));
    EXPECT_EQ(blocks[1], (QStringList{"USt-IdNr.: DE1"}));
    EXPECT_EQ(blocks[2], (QStringList{"IBAN: DE02"}));
    // Postal code and city form one part joined by a space, so setting the code adds no further "
    // · " to the sender line.
    profile.postal_code = "10115";
    EXPECT_EQ(sender_line(profile), "Muster GmbH · 10115 Berlin");
}

// The extra text also stands at the end of the description, so the two are separated again for
// printing. If the description was edited and no longer ends with the extra text, the description
// wins whole and no extra is printed.
TEST(InvoiceContent, DescriptionKeepsItsExtraTextOnlyWhileItEndsWithIt) {
    struct Case {
        const char *description;
        const char *extra;
        const char *main;
        const char *printed_extra;
    };
    // The extra text is trimmed first and must then be the last line by itself:
    // "Schrauben\nverzinkt" splits, while "Schrauben verzinkt" stays whole because a space stands
    // where the line break is needed. A description made of the extra text alone leaves an empty
    // main part.
    const Case cases[] = {
        {"Schrauben\nverzinkt", "verzinkt", "Schrauben", "verzinkt"},
        {"Schrauben\nverzinkt", "  verzinkt \n", "Schrauben", "verzinkt"},
        {"Schrauben\nvernickelt", "verzinkt", "Schrauben\nvernickelt", ""},
        {"Schrauben verzinkt", "verzinkt", "Schrauben verzinkt", ""},
        {"Schrauben", "", "Schrauben", ""},
        {"\nverzinkt", "verzinkt", "", "verzinkt"},
    };
    for (const Case &c : cases) {
        const DescriptionParts parts = split_description(c.description, c.extra);
        EXPECT_EQ(parts.main, c.main) << c.description;
        EXPECT_EQ(parts.extra, c.printed_extra) << c.description;
    }
}

// The column appears as soon as a single row has a discount above zero.
TEST(InvoiceContent, DiscountColumnOnlyForCreatedInvoicesWithADiscount) {
    InvoiceFields invoice;
    // None of these four counts as a discount: an empty cell, text that is no number, zero, and a
    // negative value, even though the last one has raised its line total to 1,05.
    invoice.rows = {row("", "1,00"), row("abc", "1,00"), row("0", "1,00"), row("-5", "1,05")};
    EXPECT_FALSE(shows_discount_column(invoice));
    invoice.rows.push_back(row("10 %", "0,90"));
    EXPECT_TRUE(shows_discount_column(invoice));
    // The row with 10 % is still in place, so only the invoice's origin, an existing PDF instead
    // of one created here, takes the column away.
    invoice.is_new_invoice = false;
    invoice.pdf_path = QStringLiteral("/tmp/beleg.pdf");
    EXPECT_FALSE(shows_discount_column(invoice));
}

TEST(InvoiceContent, RowTextsInMoneyFormWithDashForNoDiscount) {
    struct Case {
        InvoiceRow row;
        QStringList with_discount;
    };
    // Amounts are normalised whatever their input form: "1234,56" gains its thousands point and
    // "2,345" is rounded up to 2,35. Text that is no amount prints as 0,00 €. A discount that is
    // empty or zero becomes a dash rather than "0,00 %".
    const Case cases[] = {
        {row("10", "1.111,10", "1234,56"),
         {"1", "1", "Stück", "Arbeit", "1.234,56 €", "10,00 %", "1.111,10 €"}},
        {row("", "kein Betrag", "?"), {"1", "1", "Stück", "Arbeit", "0,00 €", "—", "0,00 €"}},
        {row("0,00", "2,345"), {"1", "1", "Stück", "Arbeit", "1,00 €", "—", "2,35 €"}},
    };
    for (const Case &c : cases) {
        const PaintedRow painted = painted_row(c.row);
        EXPECT_EQ(column_texts(painted, true), c.with_discount);
        QStringList without = c.with_discount;
        // Index 5 is the discount cell; leaving the column out must not change or move any other
        // text.
        without.removeAt(5);
        EXPECT_EQ(column_texts(painted, false), without);
    }
    // Only the seven cells decide whether a row is empty. An extra text alone does not fill it,
    // while a bare "0" in the total cell does.
    EXPECT_TRUE(is_empty_row({{"", "", "", "", "", "", ""}, "extra", true, std::nullopt}));
    EXPECT_FALSE(is_empty_row({{"", "", "", "", "", "", "0"}, "", true, std::nullopt}));
}

// The net is summed from the line totals, not from quantity times price: each row says 1 × 1,00,
// yet the totals cell is what counts.
TEST(InvoiceContent, TotalsFromTheLineTotalsAtTheModesRateWithReasonForNoVat) {
    const std::vector<TaxMode> modes = default_tax_modes();
    InvoiceFields invoice;
    // 1.000,004 and 234,555 add up to 1.234,56 after rounding; the row without a readable amount
    // and the empty row add nothing.
    invoice.rows = {row("", "1.000,004"),
                    row("", "234,555"),
                    row("", "kein Betrag"),
                    {{"", "", "", "", "", "", ""}, "", true, std::nullopt}};
    struct Case {
        std::optional<TaxMode> mode;
        QStringList lines;
    };
    // The VAT is rounded to cents before it is added: 19 % of 1.234,56 is 234,5664, printed as
    // 234,57, which gives 1.469,13. The last case passes a mode that is built on the spot, so the
    // rate has to come from the mode itself and not from its place in the default list.
    const Case cases[] = {
        {modes[0],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 19 %", "234,57 €", "Gesamtbetrag",
          "1.469,13 €"}},
        {modes[1],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 7 %", "86,42 €", "Gesamtbetrag",
          "1.320,98 €"}},
        {modes[4],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 0 %", "0,00 €", "Gesamtbetrag", "1.234,56 €"}},
        {TaxMode{"16 % Umsatzsteuer", "16", {}, {}, {}, {}},
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 16 %", "197,53 €", "Gesamtbetrag",
          "1.432,09 €"}},
    };
    for (const Case &c : cases) {
        QStringList printed;
        for (const DataLine &line : totals_lines(painted_totals(invoice, c.mode))) {
            printed << line.label << line.value;
        }
        EXPECT_EQ(printed, c.lines);
    }
    // The first two default modes charge VAT and need no reason. From index 2 on the label itself
    // is printed as the reason, so changing such a label changes the text on the invoice.
    for (std::size_t index = 0; index < modes.size(); ++index) {
        const std::optional<QString> reason = tax_reason_line(modes[index]);
        if (index < 2) {
            EXPECT_FALSE(reason) << index;
        } else {
            EXPECT_EQ(reason, modes[index].label) << index;
        }
    }
    EXPECT_EQ(tax_reason_line(std::nullopt), std::nullopt);
}

// A row taxed by its own mode.
InvoiceRow taxed(const QString &total, int mode) {
    // A filled tax_mode takes precedence over the invoice's tax_mode_index. The number is an index
    // into default_tax_modes().
    InvoiceRow made = row("0 %", total);
    made.tax_mode = mode;
    return made;
}

// Runs the totals and the reasons on the same invoice, because both have to look at the mode of
// each row and not just at the invoice's.
TEST(InvoiceContent, OneVatLinePerRateAndAReasonPerModeWithoutVat) {
    const std::vector<TaxMode> modes = default_tax_modes();
    struct Case {
        const char *what;
        int invoice_mode;
        std::vector<InvoiceRow> rows;
        QStringList lines;
        QStringList reasons;
    };
    // Rows taxed alike share one VAT line: 100,00 and 10,13 at 7 % give 110,13 and 7,71 VAT, so
    // the gross is 200,12 + 17,10 + 7,71 = 224,93. "auf" with the base is printed only when there
    // are several lines. The rate alone does not decide the grouping: in the last case both
    // reverse-charge modes merge into 120,00, while the export keeps its own 0 % line. Reasons are
    // not merged that way; each of the three modes gives its own.
    const Case cases[] = {
        {"7 % and 19 %, with thirds",
         TAX_STANDARD,
         {row("0 %", "89,99"), taxed("100,00", TAX_REDUCED), taxed("10,13", TAX_REDUCED)},
         {"Nettobetrag", "200,12 €", "Umsatzsteuer 19 % auf 89,99 €", "17,10 €",
          "Umsatzsteuer 7 % auf 110,13 €", "7,71 €", "Gesamtbetrag", "224,93 €"},
         {}},
        {"19 % beside an exempt position",
         TAX_STANDARD,
         {row("0 %", "100,00"), taxed("50,00", TAX_EXEMPT)},
         {"Nettobetrag", "150,00 €", "Umsatzsteuer 19 % auf 100,00 €", "19,00 €",
          "Umsatzsteuer 0 % auf 50,00 €", "0,00 €", "Gesamtbetrag", "169,00 €"},
         {"Steuerfreie Leistung nach § 4 UStG"}},
        {"every position at 7 % under the 19 % mode",
         TAX_STANDARD,
         {taxed("100,00", TAX_REDUCED)},
         {"Nettobetrag", "100,00 €", "Umsatzsteuer 7 %", "7,00 €", "Gesamtbetrag", "107,00 €"},
         {}},
        {"both reverse-charge modes and an export",
         TAX_REVERSE_CHARGE,
         {row("0 %", "100,00"), taxed("20,00", TAX_CONSTRUCTION_REVERSE_CHARGE),
          taxed("30,00", TAX_EXPORT)},
         {"Nettobetrag", "150,00 €", "Umsatzsteuer 0 % auf 120,00 €", "0,00 €",
          "Umsatzsteuer 0 % auf 30,00 €", "0,00 €", "Gesamtbetrag", "150,00 €"},
         {modes[TAX_REVERSE_CHARGE].label, modes[TAX_CONSTRUCTION_REVERSE_CHARGE].label,
          modes[TAX_EXPORT].label}},
    };
    for (const Case &c : cases) {
        InvoiceFields invoice;
        invoice.tax_mode_index = c.invoice_mode;
        invoice.rows = c.rows;
        const TaxMode &mode = modes[static_cast<std::size_t>(c.invoice_mode)];
        QStringList printed;
        for (const DataLine &line : totals_lines(painted_totals(invoice, mode))) {
            printed << line.label << line.value;
        }
        EXPECT_EQ(printed, c.lines) << c.what;
        EXPECT_EQ(tax_reason_lines(invoice, mode), c.reasons) << c.what;
    }
    // Several rates give every printed position its rate.
    InvoiceFields mixed;
    // The first row follows the invoice and the second is exempt, so two VAT lines result and the
    // reader needs the rate beside each position.
    mixed.rows = {row("0 %", "10,00"), taxed("5,00", TAX_EXEMPT)};
    EXPECT_TRUE(shows_rate_column(painted_totals(mixed, modes[TAX_STANDARD])));
    InvoiceFields one_rate;
    one_rate.rows = {row("0 %", "1,00")};
    EXPECT_FALSE(shows_rate_column(painted_totals(one_rate, modes[TAX_STANDARD])));
    // The row has no mode of its own, so its rate is that of the mode passed in; the same row
    // gives 16 % below when another mode is passed.
    EXPECT_EQ(painted_rate(mixed, mixed.rows[0], modes[TAX_STANDARD]), QStringLiteral("19 %"));
    EXPECT_EQ(painted_rate(mixed, mixed.rows[1], modes[TAX_STANDARD]), QStringLiteral("0 % (§ 4)"));
    EXPECT_EQ(
        painted_rate(mixed, mixed.rows[0], TaxMode{"16 % Umsatzsteuer", "16", {}, {}, {}, {}}),
        QStringLiteral("16 %"));
    // painted_row sees just the row and cannot know the invoice's mode, so the rate is filled in
    // separately. In the table it stands between price and total, here with the discount column
    // off.
    PaintedRow painted = painted_row(mixed.rows[1]);
    painted.rate = QStringLiteral("0 % (§ 4)");
    EXPECT_EQ(column_texts(painted, false, true),
              (QStringList{"1", "1", "Stück", "Arbeit", "1,00 €", "0 % (§ 4)", "5,00 €"}));

    // Without positions the invoice's mode gives the reason, as it always did.
    EXPECT_EQ(tax_reason_lines(InvoiceFields(), modes[TAX_SMALL_BUSINESS]),
              QStringList{modes[TAX_SMALL_BUSINESS].label});
}

TEST(InvoiceContent, TheBuyersVatIdStandsUnderTheAddressWhereTheLawWantsIt) {
    InvoiceFields invoice;
    // Each semicolon in the address becomes a line break and the space after it is kept, hence "
    // 75001 Paris" below. The VAT ID, in contrast, loses its outer spaces.
    invoice.fields = {{"buyer_address", "Rue 1; 75001 Paris"}, {"buyer_vat_id", " FR61954506077 "}};
    invoice.rows = {row("0 %", "100,00")};
    // Both reverse-charge modes and the intra-community mode add the buyer's VAT ID as a last
    // line. An export does not, although it is free of VAT as well.
    const std::pair<int, const char *> cases[] = {
        {TAX_STANDARD, "Rue 1\n 75001 Paris"},
        {TAX_EXPORT, "Rue 1\n 75001 Paris"},
        {TAX_REVERSE_CHARGE, "Rue 1\n 75001 Paris\nUSt-IdNr.: FR61954506077"},
        {TAX_CONSTRUCTION_REVERSE_CHARGE, "Rue 1\n 75001 Paris\nUSt-IdNr.: FR61954506077"},
        {TAX_INTRA_COMMUNITY, "Rue 1\n 75001 Paris\nUSt-IdNr.: FR61954506077"},
    };
    for (const auto &[mode, address] : cases) {
        // The row carries no mode of its own, so changing the invoice's index changes how it is
        // taxed.
        invoice.tax_mode_index = mode;
        EXPECT_EQ(recipient_address(invoice), QString::fromUtf8(address)) << mode;
    }
    // One position of its own is enough.
    invoice.tax_mode_index = TAX_STANDARD;
    invoice.rows.push_back(taxed("10,00", TAX_INTRA_COMMUNITY));
    EXPECT_TRUE(recipient_address(invoice).endsWith("USt-IdNr.: FR61954506077"));
}

TEST(InvoiceContent, HeadLines) {
    InvoiceFields invoice;
    invoice.fields = {{"invoice_number", "R-7"},
                      {"invoice_date", "05.03.2024"},
                      {"service_date", ""},
                      {"buyer_address", "Weg 2;12345 Köln;"},
                      {"due_date", "19.03.2024"}};
    QStringList data;
    // A created invoice leaves the empty service date out and shows the due date.
    for (const DataLine &line : invoice_data_lines(invoice)) {
        data << line.label + " " + line.value;
    }
    EXPECT_EQ(data, (QStringList{"Rechnungsnummer: R-7", "Rechnungsdatum: 05.03.2024",
                                 "Fällig am: 19.03.2024"}));
    // The lines of an imported invoice differ on both points: the service date keeps its label
    // even when empty, and the due date is not among them.
    EXPECT_EQ(imported_data_lines(invoice),
              (QStringList{"Rechnungsnummer: R-7", "Rechnungsdatum: 05.03.2024",
                           "Leistungsdatum / Zeitraum: "}));
    // The semicolon at the end is not dropped; it leaves an empty last line.
    EXPECT_EQ(recipient_address(invoice), "Weg 2\n12345 Köln\n");
}

}  // namespace
}  // namespace tarvello
