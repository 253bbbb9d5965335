// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// An e-invoice for every tax mode and for invoices with several rates, made
// from the invoice value by the preflight and the export, and judged by
// einvoice-check.py (qpdf, the Factur-X XSD and the official EN 16931 rules).
#include "ci_skip.h"
#include "invoice_builder.h"
#include "invoice_maps.h"
#include "outside_tools.h"
#include "painted_pages.h"
#include "xml_query.h"

#include "tarvello/core/tax_modes.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

// Runs a table of invoices through painting, the ZUGFeRD export and the reading back of the
// embedded XML. The table holds one invoice for each tax mode and then invoices whose rows mix
// modes or depart from the invoice's mode. For each one the VAT breakdown found in factur-x.xml is
// compared with the expected strings, and the finished PDFs go to the outside check together. All
// files live in one temporary folder, so that check has to run before the test returns.
const QString FOREIGN_VAT_ID = QStringLiteral("FR61954506077");

// The label appears in failure output and is also the stem of both PDF names, so it has to be
// unique and usable in a file name. A repeated label would make two cases share their files.
struct TaxCase {
    const char *label;
    InvoiceFields invoice;
    // The VAT breakdown as category:rate:basis:VAT, in order.
    QStringList breakdown;
};

// Sets no tax mode for the row, which therefore follows the mode of the invoice: under
// TAX_STANDARD its total is expected in the S:19 entry.
InvoiceRow row(const char *quantity, const char *description, const char *total) {
    return position(QString::fromUtf8(quantity), QStringLiteral("Stück"),
                    QString::fromUtf8(description), QString::fromUtf8(total));
}

// Gives the row a mode that takes precedence over the invoice's: under TAX_STANDARD a row with
// TAX_REDUCED is expected in the S:7 entry.
InvoiceRow own(const char *quantity, const char *description, const char *total, int mode) {
    return taxed_position(QString::fromUtf8(quantity), QStringLiteral("Stück"),
                          QString::fromUtf8(description), QString::fromUtf8(total), mode);
}

// EN 16931 wants the buyer's VAT ID on an intra-community supply, so the K cases depend on this
// field.
InvoiceFields to_foreign_buyer(InvoiceFields invoice) {
    return with(std::move(invoice), {{"buyer_vat_id", "FR61954506077"}});
}

std::vector<TaxCase> cases() {
    std::vector<TaxCase> table;
    // This array and labels are indexed by the tax mode number. Their order has to follow the mode
    // constants, and both need TAX_MODE_COUNT entries, because the loop below reads one of each
    // per mode. Category O carries no rate, hence the empty second field in O::100.00:0.00.
    const QStringList single_breakdown[] = {
        {"S:19:100.00:19.00"}, {"S:7:100.00:7.00"}, {"E:0:100.00:0.00"},
        {"O::100.00:0.00"},    {"E:0:100.00:0.00"}, {"AE:0:100.00:0.00"},
        {"AE:0:100.00:0.00"},  {"K:0:100.00:0.00"}, {"G:0:100.00:0.00"},
    };
    const char *labels[] = {"mode-19",
                            "mode-7",
                            "mode-exempt-4",
                            "mode-not-taxable",
                            "mode-small-business-19",
                            "mode-reverse-charge-13b",
                            "mode-construction-13b",
                            "mode-intra-community",
                            "mode-export"};
    for (int mode = 0; mode < TAX_MODE_COUNT; ++mode) {
        // Only the two taxed modes add VAT to the net 100,00: at 7 percent that is 7,00 and a
        // gross of 107,00. For the other modes gross equals net.
        const char *vat = mode == TAX_STANDARD ? "19,00" : mode == TAX_REDUCED ? "7,00" : "0,00";
        const char *gross = mode == TAX_STANDARD  ? "119,00"
                            : mode == TAX_REDUCED ? "107,00"
                                                  : "100,00";
        InvoiceFields invoice =
            in_tax_mode(mode, {row("1", "Beratung", "100,00")}, "100,00", vat, gross);
        table.push_back({labels[mode], to_foreign_buyer(invoice), single_breakdown[mode]});
    }
    // No total here divides evenly by its quantity, so the unit prices need rounding. The VAT is
    // 89.99 x 0.19 = 17.0981, rounded to 17.10, and (100.00 + 10.13) x 0.07 = 7.7091, rounded to
    // 7.71. Together they make 24,81, and 200,12 + 24,81 gives 224,93.
    table.push_back(
        {"7-and-19-percent-with-discounts-and-thirds",
         in_tax_mode(TAX_STANDARD,
                     {row("3", "Stuhl (10 % Rabatt auf 33,33)", "89,99"),
                      own("3", "Fachbuch (ein Drittel von 100,00)", "100,00", TAX_REDUCED),
                      own("1,5", "Brot", "10,13", TAX_REDUCED)},
                     "200,12", "24,81", "224,93"),
         {"S:19:89.99:17.10", "S:7:110.13:7.71"}});
    // The exempt 50,00 counts towards net and gross but adds no VAT: 150,00 + 19,00 = 169,00.
    table.push_back({"19-percent-and-exempt",
                     in_tax_mode(TAX_STANDARD,
                                 {row("1", "Beratung", "100,00"),
                                  own("1", "Heilbehandlung", "50,00", TAX_EXEMPT)},
                                 "150,00", "19,00", "169,00"),
                     {"S:19:100.00:19.00", "E:0:50.00:0.00"}});
    // Both modes map to category AE at rate 0, so their rows share one breakdown entry: 100.00 +
    // 250.00 = 350.00.
    table.push_back(
        {"both-reverse-charge-modes",
         with(in_tax_mode(TAX_REVERSE_CHARGE,
                          {row("1", "Reinigung", "100,00"),
                           own("1", "Dachsanierung", "250,00", TAX_CONSTRUCTION_REVERSE_CHARGE)},
                          "350,00", "0,00", "350,00"),
              {{"buyer_vat_id", "DE987654321"}}),
         {"AE:0:350.00:0.00"}});
    // Both rows have rate 0 but different categories, so K and G stay separate entries. Merging by
    // rate alone would break this case.
    table.push_back({"intra-community-and-export",
                     to_foreign_buyer(in_tax_mode(TAX_INTRA_COMMUNITY,
                                                  {row("2", "Maschine", "100,00"),
                                                   own("1", "Ersatzteil", "40,00", TAX_EXPORT)},
                                                  "140,00", "0,00", "140,00")),
                     {"K:0:100.00:0.00", "G:0:40.00:0.00"}});
    // No row uses the invoice's own mode, so no entry for 19 percent may appear; 60.00 + 40.00 =
    // 100.00 falls entirely under 7 percent.
    table.push_back({"every-row-at-7-under-the-19-percent-mode",
                     in_tax_mode(TAX_STANDARD,
                                 {own("1", "Buch", "60,00", TAX_REDUCED),
                                  own("1", "Heft", "40,00", TAX_REDUCED)},
                                 "100,00", "7,00", "107,00"),
                     {"S:7:100.00:7.00"}});
    return table;
}

QStringList breakdown_of(const QByteArray &xml) {
    // The path goes through the header settlement, which keeps the tax elements of single invoice
    // lines out of the result. The first placeholder is the entry's index, the second the child
    // element.
    const QString tax = QStringLiteral(
        "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
        "ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax[%1]/ram:%2");
    QStringList found;
    // The predicate [position()] holds for every node, so this selects the category codes of all
    // entries, and their number is the number of entries.
    const int count =
        int(xpath_values(xml, tax.arg(QStringLiteral("position()"), QStringLiteral("CategoryCode")))
                .size());
    // XPath positions start at 1, not 0.
    for (int i = 1; i <= count; ++i) {
        const auto value = [&](const char *name) {
            // An absent element gives an empty list, which joins to an empty string. This is how
            // an entry without a rate becomes O::100.00:0.00.
            return xpath_values(xml, tax.arg(i).arg(QString::fromLatin1(name))).join(QString());
        };
        found << QStringList{value("CategoryCode"), value("RateApplicablePercent"),
                             value("BasisAmount"), value("CalculatedAmount")}
                     .join(QLatin1Char(':'));
    }
    return found;
}

// The seller's stored data, as the painter receives them beside the invoice.
CompanyProfile stored_seller() {
    CompanyProfile seller;
    seller.company_name = QStringLiteral("Muster GmbH");
    seller.street = QStringLiteral("Musterweg 4");
    seller.postal_code = QStringLiteral("12345");
    seller.city = QStringLiteral("Musterstadt");
    seller.vat_id = QStringLiteral("DE123456789");
    seller.tax_number = QStringLiteral("12/345/67890");
    return seller;
}

TEST(TaxModeEInvoices, EveryModeAndMixedRatesPassEInvoiceCheck) {
    QTemporaryDir work;
    QStringList written;
    const std::vector<TaxCase> table = cases();
    for (const TaxCase &c : table) {
        SCOPED_TRACE(c.label);
        const QString pdf = work.filePath(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        const QString pages =
            work.filePath(QString::fromLatin1(c.label) + QStringLiteral("-seiten.pdf"));
        // The export takes the painted pages as its input file, so painting comes first.
        paint_pages(c.invoice, pages, stored_seller());
        ASSERT_NO_THROW(zugferd_export::create_zugferd_pdf(c.invoice, pages, pdf));
        written << pdf;
        const QByteArray xml = detached_file(pdf, QStringLiteral("factur-x.xml"));
        EXPECT_EQ(breakdown_of(xml), c.breakdown);
    }
    // Runs once for all files, while work still exists; its destructor removes the folder.
    QUITTORA_EXPECT_EINVOICE_CHECK_PASSES(written);
}

}  // namespace
}  // namespace tarvello::testing
