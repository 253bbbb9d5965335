// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// E-invoices to buyers abroad under the tax modes such buyers get, made from
// the invoice value by the preflight and the export, judged by einvoice-check.py
// (qpdf, the Factur-X XSD and the official EN 16931 rules) and read back by the import.
#include "ci_skip.h"
#include "invoice_builder.h"
#include "outside_tools.h"
#include "painted_pages.h"
#include "xml_query.h"

#include "tarvello/core/tax_modes.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

struct ForeignCase {
    const char *label;
    // One of the TAX_ constants; invoice_of derives the VAT amounts from it.
    int mode;
    const char *address;
    // Empty for the buyers without a VAT ID, here the exports and the consumer.
    const char *vat_id;
    // The buyer's address in the XML: postcode (empty: none), town, country, state.
    const char *postcode;
    const char *city;
    const char *country;
    // Empty when the XML should carry no subdivision; of these cases only the one in New York
    // expects a value.
    const char *subdivision;
    // The address as the import gives it back.
    const char *read_back;
};

// The addresses are written in the different ways people enter them: with commas or line breaks,
// the country in German or English, the postcode before the city, behind it ("London SW1A 2AA") or
// with a country prefix ("NL-1012 AB"). The import gives them back in one form, street, postcode
// and city, country code. "Dublin 2" has no postcode and stays whole as the city.
const ForeignCase CASES[] = {
    {"austria-intra-community", TAX_INTRA_COMMUNITY, "Wiener Str. 1, 1010 Wien, Österreich",
     "ATU12345678", "1010", "Wien", "AT", "", "Wiener Str. 1, 1010 Wien, AT"},
    {"switzerland-export", TAX_EXPORT, "Bahnhofstrasse 1\n8001 Zürich\nSchweiz", "", "8001",
     "Zürich", "CH", "", "Bahnhofstrasse 1, 8001 Zürich, CH"},
    {"netherlands-reverse-charge", TAX_REVERSE_CHARGE, "Damrak 1, NL-1012 AB Amsterdam",
     "NL123456789B01", "1012 AB", "Amsterdam", "NL", "", "Damrak 1, 1012 AB Amsterdam, NL"},
    {"united-kingdom-not-taxable", TAX_NOT_TAXABLE,
     "10 Downing Street, London SW1A 2AA, United Kingdom", "GB123456789", "SW1A 2AA", "London",
     "GB", "", "10 Downing Street, SW1A 2AA London, GB"},
    {"france-consumer-19-percent", TAX_STANDARD, "12 rue de Rivoli, 75001 Paris, Frankreich", "",
     "75001", "Paris", "FR", "", "12 rue de Rivoli, 75001 Paris, FR"},
    {"united-states-export", TAX_EXPORT, "350 Fifth Avenue, New York, NY 10118, USA", "", "10118",
     "New York", "US", "NY", "350 Fifth Avenue, 10118 New York, US"},
    {"ireland-without-eircode-reverse-charge", TAX_REVERSE_CHARGE,
     "1 Main Street, Dublin 2, Irland", "IE6388047V", "", "Dublin 2", "IE", "",
     "1 Main Street, Dublin 2, IE"},
};

// Only the standard mode carries VAT: 100,00 net becomes 119,00 with 19,00 VAT, and in every other
// mode net and gross are both 100,00. The amounts use the decimal comma, unlike those in the data
// map.
InvoiceFields invoice_of(const ForeignCase &c) {
    const bool standard = c.mode == TAX_STANDARD;
    InvoiceFields invoice =
        in_tax_mode(c.mode,
                    {position(QStringLiteral("1"), QStringLiteral("Stück"),
                              QStringLiteral("Beratung"), QStringLiteral("100,00"))},
                    "100,00", standard ? "19,00" : "0,00", standard ? "119,00" : "100,00");
    return with(
        std::move(invoice),
        {{"buyer_name", "Kunde Ltd"}, {"buyer_address", c.address}, {"buyer_vat_id", c.vat_id}});
}

// Reads one element of the buyer's postal address. An absent element gives an empty text, which is
// how the cases state "none", and a repeated one gives its values joined by a bar, so a duplicate
// cannot match the expected text.
QString buyer_term(const QByteArray &xml, const char *element) {
    return xpath_values(xml,
                        QStringLiteral("/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/"
                                       "ram:ApplicableHeaderTradeAgreement/ram:BuyerTradeParty/"
                                       "ram:PostalTradeAddress/ram:%1")
                            .arg(QString::fromLatin1(element)))
        .join(QLatin1Char('|'));
}

TEST(ForeignBuyerEInvoices, StateTheBuyersCountryAndPassEInvoiceCheck) {
    QTemporaryDir work;
    QStringList written;
    for (const ForeignCase &c : CASES) {
        SCOPED_TRACE(c.label);
        const InvoiceFields invoice = invoice_of(c);
        const QString pdf = work.filePath(QString::fromLatin1(c.label) + QStringLiteral(".pdf"));
        const QString pages =
            work.filePath(QString::fromLatin1(c.label) + QStringLiteral("-seiten.pdf"));
        // The visible pages are painted from the same invoice value as the XML and have to exist
        // before the export takes them as its source.
        paint_pages(invoice, pages);
        // An exception ends the test here, because the steps below need the finished PDF.
        ASSERT_NO_THROW(zugferd_export::create_zugferd_pdf(invoice, pages, pdf));
        written << pdf;

        const QByteArray xml = detached_file(pdf, QStringLiteral("factur-x.xml"));
        // Postcode, city and the address read back are decoded as UTF-8 because of names such as
        // "Zürich"; the codes are plain ASCII.
        EXPECT_EQ(buyer_term(xml, "PostcodeCode"), QString::fromUtf8(c.postcode));
        EXPECT_EQ(buyer_term(xml, "CityName"), QString::fromUtf8(c.city));
        EXPECT_EQ(buyer_term(xml, "CountryID"), QString::fromLatin1(c.country));
        EXPECT_EQ(buyer_term(xml, "CountrySubDivisionName"), QString::fromLatin1(c.subdivision));

        // The import gives the country back in the address, and that address passes again.
        const parser::Extraction read = parser::extract_invoice(pdf);
        EXPECT_EQ(read.buyer_address, QString::fromUtf8(c.read_back));
        // The address went in with line breaks and "Schweiz" and comes back as "Bahnhofstrasse 1,
        // 8001 Zürich, CH". Taking it apart again must give the same city and country, or an
        // imported invoice could not be exported again with the same address.
        const facturx::DataMap again = zugferd_export::_buyer_address(
            read.buyer_name, read.buyer_address, QStringLiteral("Rechnungsempfänger"), QString(),
            QString(), QString());
        EXPECT_EQ(again.text(QStringLiteral("country_code")), QString::fromLatin1(c.country));
        EXPECT_EQ(again.text(QStringLiteral("city")), QString::fromUtf8(c.city));
    }
    // Run once behind the loop over all the files, as the check takes a list of PDFs.
    QUITTORA_EXPECT_EINVOICE_CHECK_PASSES(written);
}

}  // namespace
}  // namespace tarvello::testing
