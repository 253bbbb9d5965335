// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_maps.h"
#include "xml_query.h"

#include "tarvello/facturx/cii_writer.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <gtest/gtest.h>

namespace tarvello::zugferd_export {
namespace {

using testing::xpath_values;

// Checks how _ensure_cii_header_delivery() puts a delivery date into finished CII XML. Small
// hand-written transactions, wrapped by cii() into a complete root element, cover a delivery
// element that is missing, empty, incomplete or written with other prefixes, and XPath queries
// then inspect the result. A second test uses a full invoice from the real generator to show that
// nothing but the date changes. The last one expects a German error for input that has no
// transaction or cannot be parsed.
const QDate DELIVERY(2024, 3, 11);
// The predicate on format is part of the check: a date written with another format code is not
// found by this path, so the comparison fails even if its digits are right.
const QString DATE_PATH = QStringLiteral(
    "/rsm:CrossIndustryInvoice/rsm:SupplyChainTradeTransaction/ram:ApplicableHeaderTradeDelivery/"
    "ram:ActualDeliverySupplyChainEvent/ram:OccurrenceDateTime/udt:DateTimeString[@format='102']");

// Wraps a transaction in a root that declares the rsm, ram, udt and xsi prefixes, so the cases can
// use them without declaring them. An empty argument gives a well-formed document without a
// transaction, which the refusal test needs.
QByteArray cii(const QByteArray &transaction) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<rsm:CrossIndustryInvoice "
           "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
           "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
           "ReusableAggregateBusinessInformationEntity:100\" "
           "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<rsm:ExchangedDocument/>" +
           transaction + "</rsm:CrossIndustryInvoice>";
}

// The cases differ in how much of the path down to the date already exists. What is there must be
// reused, what is missing must be created, and the delivery element must stand after the agreement
// and before the settlement, or last if there is no settlement.
TEST(CiiHeaderDelivery, PutsTheDeliveryDateAtItsPlace) {
    const struct {
        const char *label;
        QByteArray transaction;
        QStringList children;  // local names of the transaction's children afterwards
    } cases[] = {
        {"nil and empty delivery element",
         "<rsm:SupplyChainTradeTransaction><ram:ApplicableHeaderTradeAgreement/>"
         "<ram:ApplicableHeaderTradeDelivery "
         "xsi:nil=\"true\"/><ram:ApplicableHeaderTradeSettlement/>"
         "</rsm:SupplyChainTradeTransaction>",
         {"ApplicableHeaderTradeAgreement", "ApplicableHeaderTradeDelivery",
          "ApplicableHeaderTradeSettlement"}},
        {"no delivery element",
         "<rsm:SupplyChainTradeTransaction><ram:ApplicableHeaderTradeAgreement/>"
         "<ram:ApplicableHeaderTradeSettlement/></rsm:SupplyChainTradeTransaction>",
         {"ApplicableHeaderTradeAgreement", "ApplicableHeaderTradeDelivery",
          "ApplicableHeaderTradeSettlement"}},
        {"neither delivery nor settlement",
         "<rsm:SupplyChainTradeTransaction><ram:ApplicableHeaderTradeAgreement/></"
         "rsm:SupplyChainTradeTransaction>",
         {"ApplicableHeaderTradeAgreement", "ApplicableHeaderTradeDelivery"}},
        {"an event without its date",
         "<rsm:SupplyChainTradeTransaction><ram:ApplicableHeaderTradeDelivery><ram:"
         "ShipToTradeParty/>"
         "<ram:ActualDeliverySupplyChainEvent/></ram:ApplicableHeaderTradeDelivery></"
         "rsm:SupplyChainTradeTransaction>",
         {"ApplicableHeaderTradeDelivery"}},
        {"other prefixes, a default namespace",
         "<t:SupplyChainTradeTransaction "
         "xmlns:t=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\">"
         "<ApplicableHeaderTradeDelivery xmlns=\"urn:un:unece:uncefact:data:standard:"
         "ReusableAggregateBusinessInformationEntity:100\"><ActualDeliverySupplyChainEvent><"
         "OccurrenceDateTime>"
         "<d:DateTimeString "
         "xmlns:d=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\" "
         "format=\"610\">202001"
         "</d:DateTimeString></OccurrenceDateTime></ActualDeliverySupplyChainEvent></"
         "ApplicableHeaderTradeDelivery>"
         "</t:SupplyChainTradeTransaction>",
         {"ApplicableHeaderTradeDelivery"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray fixed = _ensure_cii_header_delivery(cii(c.transaction), DELIVERY);
        // Comparing with a list of one value also rules out a second date next to the first.
        EXPECT_EQ(xpath_values(fixed, DATE_PATH), QStringList{QStringLiteral("20240311")});
        // Looks at format attributes in the whole document. In the case that starts with format
        // 610 and 202001, this proves that the old attribute was replaced along with the text.
        EXPECT_EQ(xpath_values(fixed, QStringLiteral("//@format")),
                  QStringList{QStringLiteral("102")});
        // An element marked xsi:nil="true" must have no content, so the mark has to go once the
        // date is put inside.
        EXPECT_EQ(xpath_values(fixed, QStringLiteral("//@xsi:nil")), QStringList());
        // Matches by local name, so an event left over under another prefix or a default namespace
        // would be counted too.
        EXPECT_EQ(xpath_values(fixed,
                               QStringLiteral("//*[local-name()='ActualDeliverySupplyChainEvent']"))
                      .size(),
                  1);
        // Yields one entry per child, even for empty elements, so the size is the number of
        // children. It catches an added element that the position checks below would miss.
        const QStringList names =
            xpath_values(fixed, QStringLiteral("/*/rsm:SupplyChainTradeTransaction/*"));
        EXPECT_EQ(names.size(), c.children.size());
        // XPath positions start at 1, hence i + 1. Asking for position and local name together
        // checks the order, and leaves the prefix open for the case with a default namespace.
        for (qsizetype i = 0; i < c.children.size(); ++i) {
            EXPECT_EQ(xpath_values(
                          fixed, QStringLiteral(
                                     "/*/rsm:SupplyChainTradeTransaction/*[%1][local-name()='%2']")
                                     .arg(i + 1)
                                     .arg(c.children.at(i)))
                          .size(),
                      1)
                << c.children.at(i).toStdString();
        }
        EXPECT_TRUE(fixed.startsWith(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice"));
    }
}

// The result is compared byte for byte with the generator's output in which only 20200102 became
// 20240311, so reformatting, reordered attributes or changed prefixes would fail here.
TEST(CiiHeaderDelivery, OverwritesAnExistingDateAndChangesNothingElse) {
    testing::InvoiceCase invoice;
    invoice.delivery_date = QDate(2020, 1, 2);
    const QByteArray generated = facturx::generate_xml(testing::invoice_map(invoice));
    QByteArray expected = generated;
    expected.replace("<udt:DateTimeString format=\"102\">20200102</udt:DateTimeString>",
                     "<udt:DateTimeString format=\"102\">20240311</udt:DateTimeString>");
    // Makes sure that the replacement above found its text. Without this, a change in how the
    // generator writes dates would leave expected equal to the input, and a function that does
    // nothing would pass.
    ASSERT_NE(expected, generated);
    EXPECT_EQ(_ensure_cii_header_delivery(generated, DELIVERY), expected);
}

TEST(CiiHeaderDelivery, RefusesXmlWithoutTransactionOrNotWellFormed) {
    const struct {
        QByteArray xml;
        const char *expected;
    } cases[] = {
        {cii(""), "CII-XML enthält keinen SupplyChainTradeTransaction-Block."},
        // Matched by namespace, not by prefix: this transaction is in no namespace.
        {cii("<SupplyChainTradeTransaction/>"),
         "CII-XML enthält keinen SupplyChainTradeTransaction-Block."},
        {"<rsm:CrossIndustryInvoice", "CII-XML ist nicht wohlgeformt: Zeile 1: "},
        {"", "CII-XML ist nicht wohlgeformt: "},
    };
    // Only the start of the message is compared, since the parser's own wording follows it.
    // ADD_FAILURE is reached only when the call returns without throwing.
    for (const auto &c : cases) {
        try {
            _ensure_cii_header_delivery(c.xml, DELIVERY);
            ADD_FAILURE() << "accepted " << c.xml.constData();
        } catch (const std::runtime_error &error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QString::fromUtf8(c.expected)))
                << error.what();
        }
    }
}

}  // namespace
}  // namespace tarvello::zugferd_export
