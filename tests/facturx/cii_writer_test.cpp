// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_maps.h"
#include "xml_query.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/schema_check.h"

#include <gtest/gtest.h>

namespace tarvello::facturx {
namespace {

using testing::invoice_map;
using testing::InvoiceCase;
using testing::xpath_values;

// Turns invoices into CII XML with generate_xml() and reads the result back through XPath, so that
// a value is checked at its exact element. Each test starts from the defaults of InvoiceCase,
// changes the fields it is about, and passes them through invoice_map() to the writer. Where a
// document is expected, it must also satisfy check_schema(), which catches wrong element order
// that a path query would not notice. The path constants build on TRANSACTION, which therefore has
// to stay the first of them: within one file, such objects are initialised from top to bottom.
const QString TRANSACTION =
    QStringLiteral("/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction");
const QString SETTLEMENT = TRANSACTION + QStringLiteral("/ram:ApplicableHeaderTradeSettlement");
const QString SELLER =
    TRANSACTION + QStringLiteral("/ram:ApplicableHeaderTradeAgreement/ram:SellerTradeParty");
const QString BUYER =
    TRANSACTION + QStringLiteral("/ram:ApplicableHeaderTradeAgreement/ram:BuyerTradeParty");
const QString LINE = TRANSACTION + QStringLiteral("/ram:IncludedSupplyChainTradeLineItem");

// Joins the matches in document order, so two invoice lines read as "1|2". No match and a single
// empty element both give an empty string; where that difference matters, count the result of
// xpath_values() instead.
QString values(const QByteArray &xml, const QString &expression) {
    return xpath_values(xml, expression).join(QLatin1Char('|'));
}

// Two lines with quantities other than 1 are used so that unit price and line total differ and
// cannot be mixed up unnoticed.
TEST(CiiWriter, PutsEveryMapValueIntoTheElementOfItsBusinessTerm) {
    InvoiceCase invoice;
    invoice.buyer.vat_id = QStringLiteral("DE987654321");
    // Each line gives quantity, unit code, name and line total, but no unit price. The writer
    // derives that to six decimals: 150.00 / 1.5 is 100.000000 and 100.00 / 3 is 33.333333.
    invoice.lines = {{QStringLiteral("1.5"), QStringLiteral("HUR"), QStringLiteral("Montage"),
                      QStringLiteral("150.00")},
                     {QStringLiteral("3"), QStringLiteral("C62"), QStringLiteral("Kabel"),
                      QStringLiteral("100.00")}};
    const QByteArray xml = generate_xml(invoice_map(invoice));
    // The totals follow from the two lines: 150.00 + 100.00 is 250.00, 19 % of that is 47.50, and
    // both together make 297.50. LineTotalAmount occurs in the lines and in the header summation;
    // starting the path at SETTLEMENT selects the header one only.
    const struct {
        QString path;
        QString expected;
    } cases[] = {
        {QStringLiteral("//rsm:ExchangedDocumentContext/"
                        "ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"),
         QStringLiteral("urn:cen.eu:en16931:2017")},
        {QStringLiteral("//rsm:ExchangedDocument/ram:ID"), QStringLiteral("RE-2024-0042")},
        {QStringLiteral("//rsm:ExchangedDocument/ram:TypeCode"), QStringLiteral("380")},
        {QStringLiteral(
             "//rsm:ExchangedDocument/ram:IssueDateTime/udt:DateTimeString[@format='102']"),
         QStringLiteral("20240315")},
        {LINE + QStringLiteral("/ram:AssociatedDocumentLineDocument/ram:LineID"),
         QStringLiteral("1|2")},
        {LINE + QStringLiteral("/ram:SpecifiedTradeProduct/ram:Name"),
         QStringLiteral("Montage|Kabel")},
        {LINE + QStringLiteral("//ram:NetPriceProductTradePrice/ram:ChargeAmount"),
         QStringLiteral("100.000000|33.333333")},
        {LINE + QStringLiteral("//ram:NetPriceProductTradePrice/ram:BasisQuantity[@unitCode]"),
         QStringLiteral("1|1")},
        {LINE + QStringLiteral("//ram:BilledQuantity"), QStringLiteral("1.5|3")},
        {LINE + QStringLiteral("//ram:BilledQuantity/@unitCode"), QStringLiteral("HUR|C62")},
        {LINE + QStringLiteral("//ram:ApplicableTradeTax/ram:CategoryCode"), QStringLiteral("S|S")},
        {LINE + QStringLiteral("//ram:ApplicableTradeTax/ram:RateApplicablePercent"),
         QStringLiteral("19|19")},
        {LINE + QStringLiteral(
                    "//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"),
         QStringLiteral("150.00|100.00")},
        {SELLER + QStringLiteral("/ram:Name"), QStringLiteral("Nordlicht Software GmbH")},
        {SELLER + QStringLiteral("/ram:PostalTradeAddress/ram:LineOne"),
         QStringLiteral("Hafenstraße 12")},
        {SELLER + QStringLiteral("/ram:PostalTradeAddress/ram:PostcodeCode"),
         QStringLiteral("20457")},
        {SELLER + QStringLiteral("/ram:PostalTradeAddress/ram:CityName"),
         QStringLiteral("Hamburg")},
        {SELLER + QStringLiteral("/ram:PostalTradeAddress/ram:CountryID"), QStringLiteral("DE")},
        {BUYER + QStringLiteral("/ram:Name"), QStringLiteral("Bäckerei Sonnenschein")},
        {BUYER + QStringLiteral("/ram:PostalTradeAddress/ram:CityName"), QStringLiteral("München")},
        {BUYER + QStringLiteral("/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']"),
         QStringLiteral("DE987654321")},
        {TRANSACTION +
             QStringLiteral("/ram:ApplicableHeaderTradeDelivery/ram:ActualDeliverySupplyChainEvent/"
                            "ram:OccurrenceDateTime/udt:DateTimeString[@format='102']"),
         QStringLiteral("20240311")},
        {SETTLEMENT + QStringLiteral("/ram:InvoiceCurrencyCode"), QStringLiteral("EUR")},
        {SETTLEMENT + QStringLiteral("/ram:ApplicableTradeTax/ram:CalculatedAmount"),
         QStringLiteral("47.50")},
        {SETTLEMENT + QStringLiteral("/ram:ApplicableTradeTax/ram:TypeCode"),
         QStringLiteral("VAT")},
        {SETTLEMENT + QStringLiteral("/ram:ApplicableTradeTax/ram:BasisAmount"),
         QStringLiteral("250.00")},
        {SETTLEMENT + QStringLiteral("/ram:ApplicableTradeTax/ram:CategoryCode"),
         QStringLiteral("S")},
        {SETTLEMENT + QStringLiteral("/ram:ApplicableTradeTax/ram:RateApplicablePercent"),
         QStringLiteral("19")},
        {SETTLEMENT + QStringLiteral("/ram:SpecifiedTradePaymentTerms/ram:Description"),
         QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug.")},
        {SETTLEMENT + QStringLiteral("/ram:SpecifiedTradePaymentTerms/ram:DueDateDateTime/"
                                     "udt:DateTimeString[@format='102']"),
         QStringLiteral("20240414")},
        {SETTLEMENT + QStringLiteral("//ram:LineTotalAmount"), QStringLiteral("250.00")},
        {SETTLEMENT + QStringLiteral("//ram:TaxBasisTotalAmount"), QStringLiteral("250.00")},
        {SETTLEMENT + QStringLiteral("//ram:TaxTotalAmount[@currencyID='EUR']"),
         QStringLiteral("47.50")},
        {SETTLEMENT + QStringLiteral("//ram:GrandTotalAmount"), QStringLiteral("297.50")},
        {SETTLEMENT + QStringLiteral("//ram:DuePayableAmount"), QStringLiteral("297.50")},
    };
    // Uses EXPECT, so one run reports every path that is wrong, with the path as the message.
    for (const auto &c : cases) {
        EXPECT_EQ(values(xml, c.path), c.expected) << c.path.toStdString();
    }
    EXPECT_TRUE(
        xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice"));
    EXPECT_NO_THROW(check_schema(xml));
}

// Seller and buyer are treated differently. A seller's tax number becomes a registration with
// scheme FC, and also the seller's ID if there is no VAT id. A buyer's tax number appears only as
// the buyer's ID.
TEST(CiiWriter, PlacesTaxNumbersAndVatIdsWhereTheRulesAcceptThem) {
    const QString tax = QStringLiteral("27/123/45678");
    const QString vat = QStringLiteral("DE123456789");
    // The first four strings after the label are the input, the other five the expected output. An
    // empty expected value means that the element must not carry anything, for instance no seller
    // ID when a VAT id is present.
    const struct {
        const char *label;
        QString seller_tax, seller_vat, buyer_tax, buyer_vat;
        QString seller_id, seller_va, seller_fc, buyer_id, buyer_va;
    } cases[] = {
        // A seller with both: two registrations, no seller identifier needed.
        {"seller with both", tax, vat, {}, {}, {}, vat, tax, {}, {}},
        // Only a tax number: it also identifies the seller.
        {"seller with tax number only", tax, {}, {}, {}, tax, {}, tax, {}, {}},
        {"seller with VAT id only", {}, vat, {}, {}, {}, vat, {}, {}, {}},
        {"buyer with tax number and VAT id",
         tax,
         vat,
         QStringLiteral("143/456/78901"),
         QStringLiteral("DE111222333"),
         {},
         vat,
         tax,
         QStringLiteral("143/456/78901"),
         QStringLiteral("DE111222333")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        InvoiceCase invoice;
        // All four numbers are overwritten, including with empty strings, so no default of
        // InvoiceCase can leak into a case.
        invoice.seller.tax_number = c.seller_tax;
        invoice.seller.vat_id = c.seller_vat;
        invoice.buyer.tax_number = c.buyer_tax;
        invoice.buyer.vat_id = c.buyer_vat;
        const QByteArray xml = generate_xml(invoice_map(invoice));
        EXPECT_EQ(values(xml, SELLER + QStringLiteral("/ram:ID")), c.seller_id);
        EXPECT_EQ(values(xml, SELLER + QStringLiteral(
                                           "/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']")),
                  c.seller_va);
        EXPECT_EQ(values(xml, SELLER + QStringLiteral(
                                           "/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='FC']")),
                  c.seller_fc);
        EXPECT_EQ(values(xml, BUYER + QStringLiteral("/ram:ID")), c.buyer_id);
        EXPECT_EQ(values(xml, BUYER + QStringLiteral(
                                          "/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']")),
                  c.buyer_va);
        // Matches a buyer registration with any scheme other than VA, and also one with no scheme
        // at all, so a tax number cannot slip in under FC or unlabelled.
        EXPECT_EQ(
            values(xml, BUYER + QStringLiteral(
                                    "/ram:SpecifiedTaxRegistration/ram:ID[not(@schemeID='VA')]")),
            QString());
        EXPECT_NO_THROW(check_schema(xml));
    }
}

// The texts must survive writing and parsing. The hard one is the carriage return: an XML parser
// turns a literal CR LF into a single LF, so the CR comes back only if it was written as a
// character reference. The sequence ]]> may not stand unescaped in element content either.
TEST(CiiWriter, CarriesTextsWithMarkupCharactersAndLineBreaksUnchanged) {
    const QString texts[] = {
        QStringLiteral("Müller & Söhne <Nord> \"Technik\" 'Süd'"),
        QStringLiteral("Firma Beispiel\nAbteilung Einkauf\nz. Hd. Frau Öztürk"),
        QStringLiteral("Zeile mit Wagenrücklauf\r\nund Tab\tdarin ]]> Ende"),
        QStringLiteral("Emoji 🧾 und ß€"),
    };
    for (const QString &text : texts) {
        InvoiceCase invoice;
        invoice.buyer.name = text;
        // front() relies on InvoiceCase having at least one line by default. The check on the
        // product name further down expects exactly one.
        invoice.lines.front().name = text;
        invoice.payment_terms = text;
        const QByteArray xml = generate_xml(invoice_map(invoice));
        // Calls xpath_values() rather than values(), so the comparison is with exactly one match
        // and its unjoined text.
        EXPECT_EQ(xpath_values(xml, BUYER + QStringLiteral("/ram:Name")), QStringList{text});
        EXPECT_EQ(xpath_values(xml, LINE + QStringLiteral("/ram:SpecifiedTradeProduct/ram:Name")),
                  QStringList{text});
        EXPECT_EQ(xpath_values(xml, SETTLEMENT + QStringLiteral("//ram:Description")),
                  QStringList{text});
        EXPECT_NO_THROW(check_schema(xml));
    }
}

// XML 1.0 has no way to hold characters such as U+0001, not even as a character reference, so the
// writer must refuse them. The message names the field and the code point, so that the user can
// find the character.
TEST(CiiWriter, RefusesControlCharactersWithAGermanText) {
    // Returns the message of the refusal, or "(written)" if the XML was produced, which then shows
    // up in the failed comparison. Both returns build a std::string because a lambda without a
    // declared return type needs them to agree.
    const auto refusal = [](const InvoiceCase &invoice) {
        try {
            generate_xml(invoice_map(invoice));
        } catch (const std::runtime_error &error) {
            return std::string(error.what());
        }
        return std::string("(written)");
    };
    InvoiceCase item;
    item.lines.front().name = QStringLiteral("Posten\x01");
    InvoiceCase terms;
    terms.payment_terms = QStringLiteral("Zahlbar\x02");
    // Positions are counted from 1 in the message, although the affected line is the first element
    // of the vector. The verb changes with the field as well: enthält for the description,
    // enthalten for the payment terms.
    EXPECT_EQ(refusal(item),
              "Die Beschreibung der Position 1 enthält ein Steuerzeichen (U+0001), das eine "
              "E-Rechnung nicht aufnehmen kann. Bitte das Zeichen entfernen.");
    EXPECT_EQ(refusal(terms),
              "Die Zahlungsbedingungen enthalten ein Steuerzeichen (U+0002), das eine "
              "E-Rechnung nicht aufnehmen kann. Bitte das Zeichen entfernen.");
}

// Covers neither, only a due date, and only terms. The block is left out entirely in the first
// case; in the others it holds just the part that was given.
TEST(CiiWriter, WritesPaymentTermsOnlyWithADueDateOrTerms) {
    const struct {
        bool due;
        QString terms;
        QString expected_terms;
        QString expected_due;
    } cases[] = {
        {false, {}, {}, {}},
        {true, {}, {}, QStringLiteral("20240414")},
        {false, QStringLiteral("sofort"), QStringLiteral("sofort"), {}},
    };
    for (const auto &c : cases) {
        InvoiceCase invoice;
        invoice.payment_terms = c.terms;
        // InvoiceCase comes with a due date, so the cases without one have to remove it.
        if (!c.due) {
            invoice.due_date.reset();
        }
        const QByteArray xml = generate_xml(invoice_map(invoice));
        const QString terms = SETTLEMENT + QStringLiteral("/ram:SpecifiedTradePaymentTerms");
        // Counts the blocks, because values() could not tell a missing block from an empty one.
        // The conditional applies to the whole "or" expression: either part is enough for exactly
        // one block.
        EXPECT_EQ(xpath_values(xml, terms).size(), c.due || !c.terms.isEmpty() ? 1 : 0);
        EXPECT_EQ(values(xml, terms + QStringLiteral("/ram:Description")), c.expected_terms);
        EXPECT_EQ(values(xml, terms + QStringLiteral("/ram:DueDateDateTime/udt:DateTimeString")),
                  c.expected_due);
        EXPECT_NO_THROW(check_schema(xml));
    }
}

}  // namespace
}  // namespace tarvello::facturx
