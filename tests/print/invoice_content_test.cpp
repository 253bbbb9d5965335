// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_content.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

InvoiceRow row(const QString &discount, const QString &total, const QString &price = "1,00") {
    return {{"1", "1", "Stück", "Arbeit", price, discount, total}, QString(), true};
}

TEST(InvoiceContent, SenderLineAndFooterLeaveEmptyValuesOut) {
    CompanyProfile profile;
    EXPECT_EQ(sender_line(profile), "");
    for (const QStringList &block : footer_blocks(profile)) {
        EXPECT_TRUE(block.isEmpty());
    }
    profile.company_name = "Muster GmbH";
    profile.city = "Berlin";
    profile.vat_id = "DE1";
    profile.iban = "DE02";
    EXPECT_EQ(sender_line(profile), "Muster GmbH · Berlin");
    const auto blocks = footer_blocks(profile);
    EXPECT_EQ(blocks[0], (QStringList{"Muster GmbH", "Berlin"}));
    EXPECT_EQ(blocks[1], (QStringList{"USt-IdNr.: DE1"}));
    EXPECT_EQ(blocks[2], (QStringList{"IBAN: DE02"}));
    profile.postal_code = "10115";
    EXPECT_EQ(sender_line(profile), "Muster GmbH · 10115 Berlin");
}

TEST(InvoiceContent, DescriptionKeepsItsExtraTextOnlyWhileItEndsWithIt) {
    struct Case {
        const char *description;
        const char *extra;
        const char *main;
        const char *printed_extra;
    };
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

TEST(InvoiceContent, DiscountColumnOnlyForCreatedInvoicesWithADiscount) {
    InvoiceFields invoice;
    invoice.rows = {row("", "1,00"), row("abc", "1,00"), row("0", "1,00"), row("-5", "1,05")};
    EXPECT_FALSE(shows_discount_column(invoice));
    invoice.rows.push_back(row("10 %", "0,90"));
    EXPECT_TRUE(shows_discount_column(invoice));
    invoice.is_new_invoice = false;
    invoice.pdf_path = QStringLiteral("/tmp/beleg.pdf");
    EXPECT_FALSE(shows_discount_column(invoice));
}

TEST(InvoiceContent, RowTextsInMoneyFormWithDashForNoDiscount) {
    struct Case {
        InvoiceRow row;
        QStringList with_discount;
    };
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
        without.removeAt(5);
        EXPECT_EQ(column_texts(painted, false), without);
    }
    EXPECT_TRUE(is_empty_row({{"", "", "", "", "", "", ""}, "extra", true}));
    EXPECT_FALSE(is_empty_row({{"", "", "", "", "", "", "0"}, "", true}));
}

TEST(InvoiceContent, TotalsFromTheLineTotalsAtTheModesRateWithReasonForNoVat) {
    const std::vector<TaxMode> modes = default_tax_modes();
    InvoiceFields invoice;
    invoice.rows = {row("", "1.000,004"),
                    row("", "234,555"),
                    row("", "kein Betrag"),
                    {{"", "", "", "", "", "", ""}, "", true}};
    struct Case {
        std::optional<TaxMode> mode;
        QStringList lines;
    };
    const Case cases[] = {
        {modes[0],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 19 %", "234,57 €", "Gesamtbetrag",
          "1.469,13 €"}},
        {modes[1],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 7 %", "86,42 €", "Gesamtbetrag",
          "1.320,98 €"}},
        {modes[4],
         {"Nettobetrag", "1.234,56 €", "Umsatzsteuer 0 %", "0,00 €", "Gesamtbetrag", "1.234,56 €"}},
        {TaxMode{"16 % Umsatzsteuer", "16"},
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

TEST(InvoiceContent, HeadLines) {
    InvoiceFields invoice;
    invoice.fields = {{"invoice_number", "R-7"},
                      {"invoice_date", "05.03.2024"},
                      {"service_date", ""},
                      {"buyer_address", "Weg 2;12345 Köln;"},
                      {"due_date", "19.03.2024"}};
    QStringList data;
    for (const DataLine &line : invoice_data_lines(invoice)) {
        data << line.label + " " + line.value;
    }
    EXPECT_EQ(data, (QStringList{"Rechnungsnummer: R-7", "Rechnungsdatum: 05.03.2024",
                                 "Fällig am: 19.03.2024"}));
    EXPECT_EQ(imported_data_lines(invoice),
              (QStringList{"Rechnungsnummer: R-7", "Rechnungsdatum: 05.03.2024",
                           "Leistungsdatum / Zeitraum: "}));
    EXPECT_EQ(recipient_address(invoice), "Weg 2\n12345 Köln\n");
}

}  // namespace
}  // namespace tarvello
