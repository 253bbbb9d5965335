// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Credit notes, corrections, payment instructions, service periods, every
// offered unit and prices as typed, from the invoice value to the e-invoice,
// judged by einvoice-check.py.
#include "ci_skip.h"
#include "invoice_builder.h"
#include "outside_tools.h"
#include "painted_pages.h"
#include "xml_query.h"

#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tarvello::testing {
namespace {

// Takes invoices as a user would type them, in German notation, all the way to a PDF with embedded
// XML, and reads that XML back out of the PDF. The helpers vary one valid invoice, cases() pairs
// each variant with the values expected at certain XPath expressions, and the test at the end
// paints, exports and compares them one after another. The finished PDFs are collected and handed
// to the external check together, after the loop.
const QString SETTLEMENT = QStringLiteral(
    "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
    "ram:ApplicableHeaderTradeSettlement/");
const QString LINES = QStringLiteral(
    "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
    "ram:IncludedSupplyChainTradeLineItem/");

// One invoice and what its XML must contain. The label also names the PDF files, so it has to be
// unique and usable as a file name. An empty list in expected means that nothing may match that
// path.
struct DocumentCase {
    const char *label;
    InvoiceFields invoice;
    // XPath expression to the values expected there.
    std::map<QString, QStringList> expected;
};

// Makes a credit note or correction that refers to an earlier invoice. The document gets a number
// of its own, GS-2024-001, so that it differs from the RE-2024-001 it refers to. The typed date
// 15.03.2024 is expected as 20240315 in the XML.
InvoiceFields of_kind(InvoiceFields invoice, int type) {
    invoice.invoice_type_index = type;
    invoice.fields.emplace_back(QStringLiteral("preceding_invoice_number"),
                                QStringLiteral("RE-2024-001"));
    invoice.fields.emplace_back(QStringLiteral("preceding_invoice_date"),
                                QStringLiteral("15.03.2024"));
    return with(std::move(invoice), {{"invoice_number", "GS-2024-001"}});
}

InvoiceRow priced(const char *quantity, const char *unit, const char *price, const char *total) {
    return priced_position(QString::fromUtf8(quantity), QString::fromUtf8(unit),
                           QStringLiteral("Leistung in %1").arg(QString::fromUtf8(unit)),
                           QString::fromUtf8(price), QString::fromUtf8(total));
}

// Nothing is added up here: net, VAT and gross must be passed so that they fit the rows, since the
// external check judges the finished document.
InvoiceFields with_rows(InvoiceFields invoice, std::vector<InvoiceRow> rows, const char *net,
                        const char *vat, const char *gross) {
    invoice = with(std::move(invoice), {{"net", net}, {"vat", vat}, {"gross", gross}});
    invoice.rows = std::move(rows);
    return invoice;
}

std::vector<DocumentCase> cases() {
    const QString type =
        QStringLiteral("/rsm:CrossIndustryInvoice/rsm:ExchangedDocument/ram:TypeCode");
    const QString reference = SETTLEMENT + QStringLiteral("ram:InvoiceReferencedDocument/");
    std::vector<DocumentCase> table;
    table.push_back({"credit-note",
                     of_kind(valid_invoice(), INVOICE_CREDIT_NOTE),
                     {{type, {"381"}},
                      {reference + QStringLiteral("ram:IssuerAssignedID"), {"RE-2024-001"}},
                      {reference + QStringLiteral("ram:FormattedIssueDateTime/qdt:DateTimeString"),
                       {"20240315"}}}});
    // The second row takes back one of two hours with a typed price of -100,00. EN 16931 does not
    // allow a negative net price, so the minus sign moves to the quantity: -1 at 100.00. The rows
    // give 200 - 100 = 100 net, plus 19 VAT, 119 gross.
    table.push_back(
        {"correction",
         with_rows(of_kind(valid_invoice(), INVOICE_CORRECTION),
                   {priced("2", "Stunde", "100,00", "200,00"),
                    priced("1", "Stunde", "-100,00", "-100,00")},
                   "100,00", "19,00", "119,00"),
         {{type, {"384"}},
          {LINES + QStringLiteral("ram:SpecifiedLineTradeDelivery/ram:BilledQuantity"),
           {"2", "-1"}},
          {LINES + QStringLiteral("ram:SpecifiedLineTradeAgreement/ram:NetPriceProductTradePrice/"
                                  "ram:ChargeAmount"),
           {"100.00", "100.00"}},
          {reference + QStringLiteral("ram:IssuerAssignedID"), {"RE-2024-001"}}}});
    InvoiceFields paid = valid_invoice();
    paid.fields.emplace_back(QStringLiteral("seller_iban"),
                             QStringLiteral("DE89 3704 0044 0532 0130 00"));
    paid.fields.emplace_back(QStringLiteral("seller_bic"), QStringLiteral("COBADEFFXXX"));
    paid =
        with(std::move(paid),
             {{"payment_terms", "2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto"}});
    const QString means = SETTLEMENT + QStringLiteral("ram:SpecifiedTradeSettlementPaymentMeans/");
    // The IBAN is typed in groups of four and must be written without spaces. From the terms, the
    // exporter also reads 2 % within 10 days and appends a #SKONTO# line with two decimals and a
    // closing line break, while the typed sentence stays in front of it.
    table.push_back(
        {"iban-and-skonto",
         paid,
         {{means + QStringLiteral("ram:TypeCode"), {"58"}},
          {means + QStringLiteral("ram:PayeePartyCreditorFinancialAccount/ram:IBANID"),
           {"DE89370400440532013000"}},
          {means + QStringLiteral("ram:PayeePartyCreditorFinancialAccount/ram:AccountName"),
           {"Muster GmbH"}},
          {means + QStringLiteral("ram:PayeeSpecifiedCreditorFinancialInstitution/ram:BICID"),
           {"COBADEFFXXX"}},
          {SETTLEMENT + QStringLiteral("ram:SpecifiedTradePaymentTerms/ram:Description"),
           {"2 % Skonto bei Zahlung innerhalb von 10 Tagen, 30 Tage netto\n"
            "#SKONTO#TAGE=10#PROZENT=2.00#\n"}}}});
    const QString period = SETTLEMENT + QStringLiteral("ram:BillingSpecifiedPeriod/");
    // A range typed as the service date is split into start and end of a billing period. It
    // replaces the single delivery date, so no delivery event may appear.
    table.push_back(
        {"period",
         with(valid_invoice(), {{"service_date", "01.03.2024 - 31.03.2024"}}),
         {{period + QStringLiteral("ram:StartDateTime/udt:DateTimeString"), {"20240301"}},
          {period + QStringLiteral("ram:EndDateTime/udt:DateTimeString"), {"20240331"}},
          {QStringLiteral("//ram:ActualDeliverySupplyChainEvent"), {}}}});
    // Fourteen rows at 10,00 make 140,00 net, 26,60 VAT and 166,60 gross. A unit added here
    // changes these totals and needs its code at the same place in the expected list. Stück,
    // Pauschale and Einheit share the code C62.
    std::vector<InvoiceRow> units;
    for (const char *unit : {"Stück", "Stunde", "Tag", "Pauschale", "km", "kg", "Liter", "m", "m²",
                             "m³", "Monat", "Woche", "Set", "Einheit"}) {
        units.push_back(priced("1", unit, "10,00", "10,00"));
    }
    table.push_back(
        {"every-offered-unit",
         with_rows(valid_invoice(), units, "140,00", "26,60", "166,60"),
         {{LINES + QStringLiteral("ram:SpecifiedLineTradeDelivery/ram:BilledQuantity/@unitCode"),
           {"C62", "HUR", "DAY", "C62", "KMT", "KGM", "LTR", "MTR", "MTK", "MTQ", "MON", "WEE",
            "SET", "C62"}}}});
    const QString price = LINES + QStringLiteral(
                                      "ram:SpecifiedLineTradeAgreement/"
                                      "ram:NetPriceProductTradePrice/ram:ChargeAmount");
    const QString line_total = LINES + QStringLiteral(
                                           "ram:SpecifiedLineTradeSettlement/"
                                           "ram:SpecifiedTradeSettlementLineMonetarySummation/"
                                           "ram:LineTotalAmount");
    // The price must keep its third decimal. 1000 times 0.125 is 125.00, but a price rounded to
    // 0.13 would amount to 130.00.
    table.push_back({"thousand-at-a-fraction-of-a-cent",
                     with_rows(valid_invoice(), {priced("1000", "Stück", "0,125", "125,00")},
                               "125,00", "23,75", "148,75"),
                     {{price, {"0.125"}}, {line_total, {"125.00"}}}});
    // The typed price must be kept, not worked out from the total: 0.5 times 74.91 is 37.455,
    // rounded to 37.46, and dividing that by 0.5 would give 74.92.
    table.push_back({"half-at-74.91",
                     with_rows(valid_invoice(), {priced("0,5", "Stunde", "74,91", "37,46")},
                               "37,46", "7,12", "44,58"),
                     {{price, {"74.91"}}, {line_total, {"37.46"}}}});
    // The first row's price contains the discount: 33.33 less 10 % is 29.997, and three of them
    // round to 89.99. In the second, 3 times 33.33 is 99.99, not the typed 100,00, so the price is
    // derived from the total instead: 100 / 3 is 33.333333.
    table.push_back({"discounted-and-typed-off-the-computed-total",
                     with_rows(valid_invoice(),
                               {priced_position("3", "Stück", "Stuhl", "33,33", "89,99", "10 %"),
                                priced("3", "Stück", "33,33", "100,00")},
                               "189,99", "36,10", "226,09"),
                     {{price, {"29.997", "33.333333"}}}});
    return table;
}

TEST(DocumentEInvoices, KindsPaymentPeriodsUnitsAndPricesPassEInvoiceCheck) {
    // Deletes the directory and its PDFs when it goes out of scope, so the external check has to
    // run inside this function.
    QTemporaryDir work;
    QStringList written;
    for (const DocumentCase &c : cases()) {
        SCOPED_TRACE(c.label);
        const QString pdf = work.filePath(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        const QString pages =
            work.filePath(QString::fromLatin1(c.label) + QStringLiteral("-seiten.pdf"));
        // The painted pages must exist first, because create_zugferd_pdf() takes them as its input
        // and writes the e-invoice to a second file.
        paint_pages(c.invoice, pages);
        // An export that throws ends the test here, as there would be no PDF to take the XML from.
        ASSERT_NO_THROW(zugferd_export::create_zugferd_pdf(c.invoice, pages, pdf));
        written << pdf;
        const QByteArray xml = detached_file(pdf, QStringLiteral("factur-x.xml"));
        for (const auto &[path, values] : c.expected) {
            EXPECT_EQ(xpath_values(xml, path), values) << path.toStdString();
        }
    }
    QUITTORA_EXPECT_EINVOICE_CHECK_PASSES(written);
}

}  // namespace
}  // namespace tarvello::testing
