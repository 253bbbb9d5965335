// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hand-written e-invoices in CII and UBL, each with every business term it
// states, as "BT-n", "lines/0/BT-n", "vat/0/BT-n", "allowances/0/BT-n",
// "charges/0/BT-n", "seller_address/BT-n" or "buyer_address/BT-n".

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace tarvello::testing {

// Supplies sample electronic invoices as XML text together with the values that should be found in
// them. Each builder hands a hand-written body to cii() or ubl(), which adds the XML declaration,
// the namespaces and the root element, and puts the result next to a list of expected terms.
// einvoice_cases() gathers the results into one list. There is no shared state and no required
// call order, since each call builds its case from constants. XML and expectations are separate
// literals with no link between them, so a change to a value in one must be repeated by hand in
// the other.
struct EInvoiceCase {
    // Borrowed pointer, never freed here. The builders set it to string literals, which live for
    // the whole program, so copies of a case may outlive the call that made them. Pointing it at
    // the data of a temporary QByteArray would leave it dangling once the builder returns. The
    // builders fill the struct by position in braces, so label, xml and terms must keep this
    // order; a new member belongs at the end unless each builder is changed with it.
    const char *label;
    // The complete document as bytes, from the XML declaration to the closing root tag, so it can
    // go to an XML reader without further wrapping. The declaration promises UTF-8, and the bodies
    // hold raw umlauts, an eszett and a section sign, so this header has to be stored and compiled
    // as UTF-8. With another encoding the bytes would no longer match the declaration, and texts
    // such as city names would be damaged or the document rejected as malformed.
    QByteArray xml;
    // Pairs of path and expected text. Indexes count from zero in document order, so the position
    // with ID 1 is lines/0. Allowances and charges are counted separately although they share one
    // XML element: an allowance followed by a charge gives allowances/0 and charges/0. Values are
    // text, not numbers, so 19 and 19.00 differ and the leading zero of a postcode survives. Dates
    // are written as yyyy-mm-dd even where CII has eight bare digits. Delivery addresses use the
    // prefix deliver_to_address. A list accepts a repeated path without complaint, so uniqueness
    // is up to the author of a case.
    QList<std::pair<QString, QString>> terms;
};

// Turns the children of a CII root element into a whole document. The body is inserted as it
// stands, without escaping or checking, so it must be a null-terminated, well-formed fragment in
// which an ampersand is already written as an entity. It may use the prefixes rsm, ram, qdt and
// udt, because those are the ones bound on the root; another prefix would need its own declaration
// or a namespace-aware reader will reject the document. The function is inline so that several
// test sources can include this header without duplicate definitions at link time.
inline QByteArray cii(const char *body) {
    // The first piece has to be a QByteArray, because adding a plain literal to a char pointer
    // does not compile, while QByteArray's operator+ joins the text from left to right.
    // Neighbouring literals are merged by the compiler before that, with nothing put between them.
    // The namespace split after "standard:" therefore becomes one unbroken name, and the space
    // before a closing quote is what separates one attribute from the next. No byte may come
    // before the XML declaration, not even a newline; the newline that opens each raw body is
    // harmless because it falls inside the root.
    return QByteArray(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<rsm:CrossIndustryInvoice "
               "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
               "xmlns:ram=\"urn:un:unece:uncefact:data:standard:"
               "ReusableAggregateBusinessInformationEntity:100\" "
               "xmlns:qdt=\"urn:un:unece:uncefact:data:standard:QualifiedDataType:100\" "
               "xmlns:udt=\"urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100\">\n") +
           body + "</rsm:CrossIndustryInvoice>\n";
}

// Builds a UBL document whose kind is chosen by root. The same word is used three times: as start
// tag, as the variable part of the default namespace, and as end tag. "Invoice" gives an Invoice
// element in a namespace ending in Invoice-2, and "CreditNote" one ending in CreditNote-2. The
// spelling must thus be exact, including case, since a wrong word still gives well-formed XML but
// in an unknown namespace. As with cii(), the body is inserted unescaped. Its elements carry cac
// or cbc; one without a prefix would land in the document's own namespace.
inline QByteArray ubl(const char *root, const char *body) {
    // The opening literal ends in a bare angle bracket so that root follows it directly and forms
    // the tag name; the next literal starts with a space to divide that name from its first
    // attribute. In the namespace there must be no gap on either side of root, which is why one
    // literal ends in a colon and the next begins with "-2". The additions run from left to right
    // starting at a QByteArray, so each step appends text. Parentheses around the later pieces
    // would make it an addition of two pointers, which does not compile.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<") + root +
           " xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:" + root +
           "-2\" xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:"
           "CommonAggregateComponents-2\" xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:"
           "xsd:CommonBasicComponents-2\">\n" +
           body + "</" + root + ">\n";
}

// A credit note with two rates, an allowance and a charge, a period, a
// Leitweg-ID and bank details.
inline EInvoiceCase cii_credit_note() {
    // The totals agree with each other: 10 x 80.00 and 2 x 25.50 give 851.00. The allowance of
    // 20.00 lowers the 19% base to 780.00, the charge of 5.00 raises the 7% base to 56.00, and
    // 148.20 + 3.92 = 152.12 tax makes 988.12. Amounts stay positive; type code 381 alone marks
    // the credit. The invoice number is padded with spaces in the XML but expected trimmed, and
    // the two notes become one value joined by a newline. The FC registration precedes the VA one,
    // so BT-32 and BT-31 must be told apart by schemeID, not by position.
    return {"CII credit note",
            cii(R"(
<rsm:ExchangedDocumentContext>
  <ram:BusinessProcessSpecifiedDocumentContextParameter><ram:ID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</ram:ID></ram:BusinessProcessSpecifiedDocumentContextParameter>
  <ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter>
</rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument>
  <ram:ID> GS-2024-7 </ram:ID>
  <ram:TypeCode>381</ram:TypeCode>
  <ram:IssueDateTime><udt:DateTimeString format="102">20240402</udt:DateTimeString></ram:IssueDateTime>
  <ram:IncludedNote><ram:Content>Gutschrift zur Rechnung RE-2024-3</ram:Content></ram:IncludedNote>
  <ram:IncludedNote><ram:Content>Mit freundlichen Grüßen</ram:Content></ram:IncludedNote>
</rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>1</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Beratung</ram:Name><ram:Description>Workshop &amp; Nachbereitung</ram:Description></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>80.00</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="HUR">10</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>800.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>2</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Fachbuch</ram:Name></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>25.50</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="C62">2</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>7</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>51.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:ApplicableHeaderTradeAgreement>
    <ram:BuyerReference>04011000-12345-34</ram:BuyerReference>
    <ram:SellerTradeParty>
      <ram:Name>Muster Beratung GmbH</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>10115</ram:PostcodeCode><ram:LineOne>Hauptstraße 1</ram:LineOne><ram:LineTwo>Hinterhaus</ram:LineTwo><ram:CityName>Berlin</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      <ram:URIUniversalCommunication><ram:URIID schemeID="EM">rechnung@muster.de</ram:URIID></ram:URIUniversalCommunication>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="FC">30/123/45678</ram:ID></ram:SpecifiedTaxRegistration>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE123456789</ram:ID></ram:SpecifiedTaxRegistration>
    </ram:SellerTradeParty>
    <ram:BuyerTradeParty>
      <ram:Name>Stadt Musterhausen</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>20095</ram:PostcodeCode><ram:LineOne>Rathausmarkt 1</ram:LineOne><ram:CityName>Hamburg</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
    </ram:BuyerTradeParty>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery/>
  <ram:ApplicableHeaderTradeSettlement>
    <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
    <ram:SpecifiedTradeSettlementPaymentMeans>
      <ram:TypeCode>58</ram:TypeCode>
      <ram:PayeePartyCreditorFinancialAccount><ram:IBANID>DE02120300000000202051</ram:IBANID></ram:PayeePartyCreditorFinancialAccount>
    </ram:SpecifiedTradeSettlementPaymentMeans>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>148.20</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>780.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>3.92</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>56.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>7</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:BillingSpecifiedPeriod>
      <ram:StartDateTime><udt:DateTimeString format="102">20240301</udt:DateTimeString></ram:StartDateTime>
      <ram:EndDateTime><udt:DateTimeString format="102">20240331</udt:DateTimeString></ram:EndDateTime>
    </ram:BillingSpecifiedPeriod>
    <ram:SpecifiedTradeAllowanceCharge>
      <ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator>
      <ram:ActualAmount>20.00</ram:ActualAmount><ram:ReasonCode>95</ram:ReasonCode><ram:Reason>Rabatt</ram:Reason>
      <ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:CategoryTradeTax>
    </ram:SpecifiedTradeAllowanceCharge>
    <ram:SpecifiedTradeAllowanceCharge>
      <ram:ChargeIndicator><udt:Indicator>true</udt:Indicator></ram:ChargeIndicator>
      <ram:ActualAmount>5.00</ram:ActualAmount><ram:ReasonCode>FC</ram:ReasonCode><ram:Reason>Versand</ram:Reason>
      <ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>7</ram:RateApplicablePercent></ram:CategoryTradeTax>
    </ram:SpecifiedTradeAllowanceCharge>
    <ram:SpecifiedTradePaymentTerms>
      <ram:Description>Der Betrag wird Ihrem Konto gutgeschrieben.</ram:Description>
      <ram:DueDateDateTime><udt:DateTimeString format="102">20240416</udt:DateTimeString></ram:DueDateDateTime>
    </ram:SpecifiedTradePaymentTerms>
    <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
      <ram:LineTotalAmount>851.00</ram:LineTotalAmount><ram:ChargeTotalAmount>5.00</ram:ChargeTotalAmount><ram:AllowanceTotalAmount>20.00</ram:AllowanceTotalAmount>
      <ram:TaxBasisTotalAmount>836.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">152.12</ram:TaxTotalAmount>
      <ram:GrandTotalAmount>988.12</ram:GrandTotalAmount><ram:DuePayableAmount>988.12</ram:DuePayableAmount>
    </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
    <ram:InvoiceReferencedDocument><ram:IssuerAssignedID>RE-2024-3</ram:IssuerAssignedID><ram:FormattedIssueDateTime><qdt:DateTimeString format="102">20240315</qdt:DateTimeString></ram:FormattedIssueDateTime></ram:InvoiceReferencedDocument>
  </ram:ApplicableHeaderTradeSettlement>
</rsm:SupplyChainTradeTransaction>
)"),
            {{"BT-1", "GS-2024-7"},
             {"BT-2", "2024-04-02"},
             {"BT-3", "381"},
             {"BT-5", "EUR"},
             {"BT-9", "2024-04-16"},
             {"BT-10", "04011000-12345-34"},
             {"BT-20", "Der Betrag wird Ihrem Konto gutgeschrieben."},
             {"BT-22", "Gutschrift zur Rechnung RE-2024-3\nMit freundlichen Grüßen"},
             {"BT-23", "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"},
             {"BT-24", "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"},
             {"BT-25", "RE-2024-3"},
             {"BT-26", "2024-03-15"},
             {"BT-27", "Muster Beratung GmbH"},
             {"BT-31", "DE123456789"},
             {"BT-32", "30/123/45678"},
             {"BT-34", "rechnung@muster.de"},
             {"BT-44", "Stadt Musterhausen"},
             {"BT-73", "2024-03-01"},
             {"BT-74", "2024-03-31"},
             {"BT-81", "58"},
             {"BT-84", "DE02120300000000202051"},
             {"BT-106", "851.00"},
             {"BT-107", "20.00"},
             {"BT-108", "5.00"},
             {"BT-109", "836.00"},
             {"BT-110", "152.12"},
             {"BT-112", "988.12"},
             {"BT-115", "988.12"},
             {"seller_address/BT-35", "Hauptstraße 1"},
             {"seller_address/BT-36", "Hinterhaus"},
             {"seller_address/BT-37", "Berlin"},
             {"seller_address/BT-38", "10115"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Rathausmarkt 1"},
             {"buyer_address/BT-52", "Hamburg"},
             {"buyer_address/BT-53", "20095"},
             {"buyer_address/BT-55", "DE"},
             {"lines/0/BT-126", "1"},
             {"lines/0/BT-129", "10"},
             {"lines/0/BT-130", "HUR"},
             {"lines/0/BT-131", "800.00"},
             {"lines/0/BT-146", "80.00"},
             {"lines/0/BT-151", "S"},
             {"lines/0/BT-152", "19"},
             {"lines/0/BT-153", "Beratung"},
             {"lines/0/BT-154", "Workshop & Nachbereitung"},
             {"lines/1/BT-126", "2"},
             {"lines/1/BT-129", "2"},
             {"lines/1/BT-130", "C62"},
             {"lines/1/BT-131", "51.00"},
             {"lines/1/BT-146", "25.50"},
             {"lines/1/BT-151", "S"},
             {"lines/1/BT-152", "7"},
             {"lines/1/BT-153", "Fachbuch"},
             {"vat/0/BT-116", "780.00"},
             {"vat/0/BT-117", "148.20"},
             {"vat/0/BT-118", "S"},
             {"vat/0/BT-119", "19"},
             {"vat/1/BT-116", "56.00"},
             {"vat/1/BT-117", "3.92"},
             {"vat/1/BT-118", "S"},
             {"vat/1/BT-119", "7"},
             {"allowances/0/BT-92", "20.00"},
             {"allowances/0/BT-95", "S"},
             {"allowances/0/BT-96", "19"},
             {"allowances/0/BT-97", "Rabatt"},
             {"allowances/0/BT-98", "95"},
             {"charges/0/BT-99", "5.00"},
             {"charges/0/BT-102", "S"},
             {"charges/0/BT-103", "7"},
             {"charges/0/BT-104", "Versand"},
             {"charges/0/BT-105", "FC"}}};
}

// Exempt and reverse-charge positions for a buyer abroad.
inline EInvoiceCase cii_exempt_and_reverse_charge() {
    // Zero is a stated value here: rate 0 and tax 0.00 are expected as written, not dropped as
    // empty. The positions are 1 x 500.00 in category E and 3 x 400.00 in category AE, so lines,
    // tax basis and amount due all come to 1700.00. Both breakdown entries carry a reason text,
    // but just the second has a reason code, hence vat/1/BT-121 without a vat/0 counterpart.
    // Seller and buyer state their VAT numbers in the same element, and the enclosing party
    // decides between BT-31 and BT-48. The payment terms have a text but no due date, so BT-9 is
    // absent.
    return {"CII exempt and reverse charge",
            cii(R"(
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument><ram:ID>RE-88</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format="102">20240312</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>1</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Unterricht</ram:Name></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>500.00</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="LS">1</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>E</ram:CategoryCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>500.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>2</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Montage</ram:Name></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>400.00</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="DAY">3</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>AE</ram:CategoryCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>1200.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:ApplicableHeaderTradeAgreement>
    <ram:SellerTradeParty><ram:Name>Schule Sonnenschein e.K.</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>80331</ram:PostcodeCode><ram:LineOne>Marienplatz 2</ram:LineOne><ram:CityName>München</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE987654321</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTradeParty>
    <ram:BuyerTradeParty><ram:Name>Alpen Bau GmbH</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>6020</ram:PostcodeCode><ram:LineOne>Museumstraße 5</ram:LineOne><ram:CityName>Innsbruck</ram:CityName><ram:CountryID>AT</ram:CountryID></ram:PostalTradeAddress>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">ATU12345678</ram:ID></ram:SpecifiedTaxRegistration></ram:BuyerTradeParty>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery><ram:ActualDeliverySupplyChainEvent><ram:OccurrenceDateTime><udt:DateTimeString format="102">20240310</udt:DateTimeString></ram:OccurrenceDateTime></ram:ActualDeliverySupplyChainEvent></ram:ApplicableHeaderTradeDelivery>
  <ram:ApplicableHeaderTradeSettlement>
    <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>0.00</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:ExemptionReason>Steuerfrei nach § 4 Nr. 21 UStG</ram:ExemptionReason><ram:BasisAmount>500.00</ram:BasisAmount><ram:CategoryCode>E</ram:CategoryCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>0.00</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:ExemptionReason>Steuerschuldnerschaft des Leistungsempfängers</ram:ExemptionReason><ram:BasisAmount>1200.00</ram:BasisAmount><ram:CategoryCode>AE</ram:CategoryCode><ram:ExemptionReasonCode>VATEX-EU-AE</ram:ExemptionReasonCode><ram:RateApplicablePercent>0</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:SpecifiedTradePaymentTerms><ram:Description>Zahlbar innerhalb von 14 Tagen.</ram:Description></ram:SpecifiedTradePaymentTerms>
    <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
      <ram:LineTotalAmount>1700.00</ram:LineTotalAmount><ram:TaxBasisTotalAmount>1700.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">0.00</ram:TaxTotalAmount>
      <ram:GrandTotalAmount>1700.00</ram:GrandTotalAmount><ram:DuePayableAmount>1700.00</ram:DuePayableAmount>
    </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
</rsm:SupplyChainTradeTransaction>
)"),
            {{"BT-1", "RE-88"},
             {"BT-2", "2024-03-12"},
             {"BT-3", "380"},
             {"BT-5", "EUR"},
             {"BT-20", "Zahlbar innerhalb von 14 Tagen."},
             {"BT-24", "urn:cen.eu:en16931:2017"},
             {"BT-27", "Schule Sonnenschein e.K."},
             {"BT-31", "DE987654321"},
             {"BT-44", "Alpen Bau GmbH"},
             {"BT-48", "ATU12345678"},
             {"BT-72", "2024-03-10"},
             {"BT-106", "1700.00"},
             {"BT-109", "1700.00"},
             {"BT-110", "0.00"},
             {"BT-112", "1700.00"},
             {"BT-115", "1700.00"},
             {"seller_address/BT-35", "Marienplatz 2"},
             {"seller_address/BT-37", "München"},
             {"seller_address/BT-38", "80331"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Museumstraße 5"},
             {"buyer_address/BT-52", "Innsbruck"},
             {"buyer_address/BT-53", "6020"},
             {"buyer_address/BT-55", "AT"},
             {"lines/0/BT-126", "1"},
             {"lines/0/BT-129", "1"},
             {"lines/0/BT-130", "LS"},
             {"lines/0/BT-131", "500.00"},
             {"lines/0/BT-146", "500.00"},
             {"lines/0/BT-151", "E"},
             {"lines/0/BT-152", "0"},
             {"lines/0/BT-153", "Unterricht"},
             {"lines/1/BT-126", "2"},
             {"lines/1/BT-129", "3"},
             {"lines/1/BT-130", "DAY"},
             {"lines/1/BT-131", "1200.00"},
             {"lines/1/BT-146", "400.00"},
             {"lines/1/BT-151", "AE"},
             {"lines/1/BT-152", "0"},
             {"lines/1/BT-153", "Montage"},
             {"vat/0/BT-116", "500.00"},
             {"vat/0/BT-117", "0.00"},
             {"vat/0/BT-118", "E"},
             {"vat/0/BT-119", "0"},
             {"vat/0/BT-120", "Steuerfrei nach § 4 Nr. 21 UStG"},
             {"vat/1/BT-116", "1200.00"},
             {"vat/1/BT-117", "0.00"},
             {"vat/1/BT-118", "AE"},
             {"vat/1/BT-119", "0"},
             {"vat/1/BT-120", "Steuerschuldnerschaft des Leistungsempfängers"},
             {"vat/1/BT-121", "VATEX-EU-AE"}}};
}

// Profile MINIMUM: head and totals, no positions and no breakdown.
inline EInvoiceCase cii_minimum() {
    // What is left out matters as much as what is listed. There are no lines/, vat/, allowances/
    // or charges/ paths, and no BT-106, because the summation starts at the tax basis: 100.00 +
    // 19.00 = 119.00. The seller's address holds a country and nothing else, so it yields the
    // single term BT-40, while the buyer has a name but no address and yields no buyer_address
    // path. The delivery element is present but empty and contributes no term. Adding any of these
    // to the XML means adding the matching pair below.
    return {"CII MINIMUM",
            cii(R"(
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:factur-x.eu:1p0:minimum</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument><ram:ID>M-1</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format="102">20240105</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
  <ram:ApplicableHeaderTradeAgreement>
    <ram:BuyerReference>B-77</ram:BuyerReference>
    <ram:SellerTradeParty><ram:Name>Klein AG</ram:Name><ram:PostalTradeAddress><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE111222333</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTradeParty>
    <ram:BuyerTradeParty><ram:Name>Groß KG</ram:Name></ram:BuyerTradeParty>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery/>
  <ram:ApplicableHeaderTradeSettlement>
    <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
    <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
      <ram:TaxBasisTotalAmount>100.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">19.00</ram:TaxTotalAmount>
      <ram:GrandTotalAmount>119.00</ram:GrandTotalAmount><ram:DuePayableAmount>119.00</ram:DuePayableAmount>
    </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
</rsm:SupplyChainTradeTransaction>
)"),
            {{"BT-1", "M-1"},
             {"BT-2", "2024-01-05"},
             {"BT-3", "380"},
             {"BT-5", "EUR"},
             {"BT-10", "B-77"},
             {"BT-24", "urn:factur-x.eu:1p0:minimum"},
             {"BT-27", "Klein AG"},
             {"BT-31", "DE111222333"},
             {"BT-44", "Groß KG"},
             {"BT-109", "100.00"},
             {"BT-110", "19.00"},
             {"BT-112", "119.00"},
             {"BT-115", "119.00"},
             {"seller_address/BT-40", "DE"}}};
}

// Profile BASIC WL: a breakdown and a document-level allowance, no positions.
inline EInvoiceCase cii_basic_wl() {
    // BT-106 is stated although there are no positions to add up, so it has to come from the
    // summation. The allowance is 10 percent of 333.33, rounded to 33.33, which leaves 300.00; 19
    // percent of that is 57.00, the gross total is 357.00, and 100.00 already paid leaves 257.00
    // due. BasisAmount occurs in two roles, as BT-116 with 300.00 in the breakdown and as BT-93
    // with 333.33 in the allowance. The rate is written 19.00 and expected with both decimals,
    // whereas the allowance percentage stays 10. The allowance has no reason code, hence no BT-98.
    return {"CII BASIC WL",
            cii(R"(
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:factur-x.eu:1p0:basicwl</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument><ram:ID>W-9</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format="102">20240630</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
  <ram:ApplicableHeaderTradeAgreement>
    <ram:SellerTradeParty><ram:Name>Werkstatt Lange</ram:Name><ram:PostalTradeAddress><ram:PostcodeCode>50667</ram:PostcodeCode><ram:LineOne>Domplatz 3</ram:LineOne><ram:CityName>Köln</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="FC">214/5678/9012</ram:ID></ram:SpecifiedTaxRegistration>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE214567890</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTradeParty>
    <ram:BuyerTradeParty><ram:Name>Meier</ram:Name><ram:PostalTradeAddress><ram:PostcodeCode>50668</ram:PostcodeCode><ram:LineOne>Ring 4</ram:LineOne><ram:CityName>Köln</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress></ram:BuyerTradeParty>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery/>
  <ram:ApplicableHeaderTradeSettlement>
    <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>57.00</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>300.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19.00</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:BillingSpecifiedPeriod>
      <ram:StartDateTime><udt:DateTimeString format="102">20240601</udt:DateTimeString></ram:StartDateTime>
      <ram:EndDateTime><udt:DateTimeString format="102">20240630</udt:DateTimeString></ram:EndDateTime>
    </ram:BillingSpecifiedPeriod>
    <ram:SpecifiedTradeAllowanceCharge>
      <ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator>
      <ram:CalculationPercent>10</ram:CalculationPercent><ram:BasisAmount>333.33</ram:BasisAmount><ram:ActualAmount>33.33</ram:ActualAmount><ram:Reason>Treuerabatt</ram:Reason>
      <ram:CategoryTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19.00</ram:RateApplicablePercent></ram:CategoryTradeTax>
    </ram:SpecifiedTradeAllowanceCharge>
    <ram:SpecifiedTradePaymentTerms><ram:Description>Zahlbar sofort ohne Abzug.</ram:Description><ram:DueDateDateTime><udt:DateTimeString format="102">20240714</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>
    <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
      <ram:LineTotalAmount>333.33</ram:LineTotalAmount><ram:AllowanceTotalAmount>33.33</ram:AllowanceTotalAmount>
      <ram:TaxBasisTotalAmount>300.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">57.00</ram:TaxTotalAmount>
      <ram:GrandTotalAmount>357.00</ram:GrandTotalAmount><ram:TotalPrepaidAmount>100.00</ram:TotalPrepaidAmount><ram:DuePayableAmount>257.00</ram:DuePayableAmount>
    </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
</rsm:SupplyChainTradeTransaction>
)"),
            {{"BT-1", "W-9"},
             {"BT-2", "2024-06-30"},
             {"BT-3", "380"},
             {"BT-5", "EUR"},
             {"BT-9", "2024-07-14"},
             {"BT-20", "Zahlbar sofort ohne Abzug."},
             {"BT-24", "urn:factur-x.eu:1p0:basicwl"},
             {"BT-27", "Werkstatt Lange"},
             {"BT-31", "DE214567890"},
             {"BT-32", "214/5678/9012"},
             {"BT-44", "Meier"},
             {"BT-73", "2024-06-01"},
             {"BT-74", "2024-06-30"},
             {"BT-106", "333.33"},
             {"BT-107", "33.33"},
             {"BT-109", "300.00"},
             {"BT-110", "57.00"},
             {"BT-112", "357.00"},
             {"BT-113", "100.00"},
             {"BT-115", "257.00"},
             {"seller_address/BT-35", "Domplatz 3"},
             {"seller_address/BT-37", "Köln"},
             {"seller_address/BT-38", "50667"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Ring 4"},
             {"buyer_address/BT-52", "Köln"},
             {"buyer_address/BT-53", "50668"},
             {"buyer_address/BT-55", "DE"},
             {"vat/0/BT-116", "300.00"},
             {"vat/0/BT-117", "57.00"},
             {"vat/0/BT-118", "S"},
             {"vat/0/BT-119", "19.00"},
             {"allowances/0/BT-92", "33.33"},
             {"allowances/0/BT-93", "333.33"},
             {"allowances/0/BT-94", "10"},
             {"allowances/0/BT-95", "S"},
             {"allowances/0/BT-96", "19.00"},
             {"allowances/0/BT-97", "Treuerabatt"}}};
}

// Two rates, a price per ten units, an allowance and a charge, a period.
inline EInvoiceCase ubl_invoice() {
    // The second position is priced per ten units: 100 / 10 x 4.00 = 40.00, so multiplying
    // quantity by price without BT-149 would give 400.00. With 4 x 50.00 the lines reach 240.00.
    // Taking 10.00 off the 19% part and adding 2.00 to the 7% part gives bases of 190.00 and
    // 42.00, tax of 36.10 + 2.94 = 39.04, and 271.04 due. InvoicePeriod occurs at two levels, as
    // BT-73 and BT-74 for the document and as BT-134 and BT-135 for the second line. The note is
    // surrounded by line breaks and indentation in the XML but expected without them.
    return {"UBL invoice",
            ubl("Invoice", R"(
<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0</cbc:CustomizationID>
<cbc:ProfileID>urn:fdc:peppol.eu:2017:poacc:billing:01:1.0</cbc:ProfileID>
<cbc:ID>2024-100</cbc:ID>
<cbc:IssueDate>2024-05-02</cbc:IssueDate>
<cbc:DueDate>2024-06-01</cbc:DueDate>
<cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
<cbc:Note>
  Danke für Ihren Auftrag.
</cbc:Note>
<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
<cbc:BuyerReference>991-01234-55</cbc:BuyerReference>
<cac:InvoicePeriod><cbc:StartDate>2024-04-01</cbc:StartDate><cbc:EndDate>2024-04-30</cbc:EndDate></cac:InvoicePeriod>
<cac:OrderReference><cbc:ID>PO-4711</cbc:ID></cac:OrderReference>
<cac:AccountingSupplierParty><cac:Party>
  <cbc:EndpointID schemeID="EM">buchhaltung@druckerei.de</cbc:EndpointID>
  <cac:PostalAddress><cbc:StreetName>Papierweg 8</cbc:StreetName><cbc:CityName>Leipzig</cbc:CityName><cbc:PostalZone>04109</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyTaxScheme><cbc:CompanyID>DE246813579</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyTaxScheme><cbc:CompanyID>232/100/12345</cbc:CompanyID><cac:TaxScheme><cbc:ID>FC</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyLegalEntity><cbc:RegistrationName>Druckerei Papier OHG</cbc:RegistrationName></cac:PartyLegalEntity>
  <cac:Contact><cbc:Name>Frau Blatt</cbc:Name><cbc:Telephone>0341 123456</cbc:Telephone><cbc:ElectronicMail>blatt@druckerei.de</cbc:ElectronicMail></cac:Contact>
</cac:Party></cac:AccountingSupplierParty>
<cac:AccountingCustomerParty><cac:Party>
  <cbc:EndpointID schemeID="0204">991-01234-55</cbc:EndpointID>
  <cac:PostalAddress><cbc:StreetName>Amtsplatz 1</cbc:StreetName><cbc:AdditionalStreetName>Zimmer 12</cbc:AdditionalStreetName><cbc:CityName>Dresden</cbc:CityName><cbc:PostalZone>01067</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyLegalEntity><cbc:RegistrationName>Landesamt für Papier</cbc:RegistrationName></cac:PartyLegalEntity>
</cac:Party></cac:AccountingCustomerParty>
<cac:PaymentMeans><cbc:PaymentMeansCode>58</cbc:PaymentMeansCode><cbc:PaymentID>2024-100</cbc:PaymentID>
  <cac:PayeeFinancialAccount><cbc:ID>DE75512108001245126199</cbc:ID><cbc:Name>Druckerei Papier OHG</cbc:Name><cac:FinancialInstitutionBranch><cbc:ID>SOGEDEFFXXX</cbc:ID></cac:FinancialInstitutionBranch></cac:PayeeFinancialAccount>
</cac:PaymentMeans>
<cac:PaymentTerms><cbc:Note>Zahlbar innerhalb von 30 Tagen.</cbc:Note></cac:PaymentTerms>
<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator><cbc:AllowanceChargeReasonCode>95</cbc:AllowanceChargeReasonCode><cbc:AllowanceChargeReason>Mengenrabatt</cbc:AllowanceChargeReason><cbc:Amount currencyID="EUR">10.00</cbc:Amount>
  <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:AllowanceCharge>
<cac:AllowanceCharge><cbc:ChargeIndicator>true</cbc:ChargeIndicator><cbc:AllowanceChargeReason>Verpackung</cbc:AllowanceChargeReason><cbc:MultiplierFactorNumeric>5</cbc:MultiplierFactorNumeric><cbc:Amount currencyID="EUR">2.00</cbc:Amount><cbc:BaseAmount currencyID="EUR">40.00</cbc:BaseAmount>
  <cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:AllowanceCharge>
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">39.04</cbc:TaxAmount>
  <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">190.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">36.10</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
  <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">42.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">2.94</cbc:TaxAmount><cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">240.00</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">232.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">271.04</cbc:TaxInclusiveAmount><cbc:AllowanceTotalAmount currencyID="EUR">10.00</cbc:AllowanceTotalAmount><cbc:ChargeTotalAmount currencyID="EUR">2.00</cbc:ChargeTotalAmount><cbc:PayableAmount currencyID="EUR">271.04</cbc:PayableAmount></cac:LegalMonetaryTotal>
<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity unitCode="SET">4</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID="EUR">200.00</cbc:LineExtensionAmount>
  <cac:Item><cbc:Description>Visitenkarten, 4-farbig</cbc:Description><cbc:Name>Visitenkarten</cbc:Name><cac:SellersItemIdentification><cbc:ID>VK-4</cbc:ID></cac:SellersItemIdentification><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>19</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
  <cac:Price><cbc:PriceAmount currencyID="EUR">50.00</cbc:PriceAmount></cac:Price></cac:InvoiceLine>
<cac:InvoiceLine><cbc:ID>2</cbc:ID><cbc:InvoicedQuantity unitCode="C62">100</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID="EUR">40.00</cbc:LineExtensionAmount>
  <cac:InvoicePeriod><cbc:StartDate>2024-04-10</cbc:StartDate><cbc:EndDate>2024-04-12</cbc:EndDate></cac:InvoicePeriod>
  <cac:Item><cbc:Name>Broschüre</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>7</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
  <cac:Price><cbc:PriceAmount currencyID="EUR">4.00</cbc:PriceAmount><cbc:BaseQuantity unitCode="C62">10</cbc:BaseQuantity></cac:Price></cac:InvoiceLine>
)"),
            {{"BT-1", "2024-100"},
             {"BT-2", "2024-05-02"},
             {"BT-3", "380"},
             {"BT-5", "EUR"},
             {"BT-9", "2024-06-01"},
             {"BT-10", "991-01234-55"},
             {"BT-13", "PO-4711"},
             {"BT-20", "Zahlbar innerhalb von 30 Tagen."},
             {"BT-22", "Danke für Ihren Auftrag."},
             {"BT-23", "urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"},
             {"BT-24", "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0"},
             {"BT-27", "Druckerei Papier OHG"},
             {"BT-31", "DE246813579"},
             {"BT-32", "232/100/12345"},
             {"BT-34", "buchhaltung@druckerei.de"},
             {"BT-41", "Frau Blatt"},
             {"BT-42", "0341 123456"},
             {"BT-43", "blatt@druckerei.de"},
             {"BT-44", "Landesamt für Papier"},
             {"BT-49", "991-01234-55"},
             {"BT-73", "2024-04-01"},
             {"BT-74", "2024-04-30"},
             {"BT-81", "58"},
             {"BT-83", "2024-100"},
             {"BT-84", "DE75512108001245126199"},
             {"BT-85", "Druckerei Papier OHG"},
             {"BT-86", "SOGEDEFFXXX"},
             {"BT-106", "240.00"},
             {"BT-107", "10.00"},
             {"BT-108", "2.00"},
             {"BT-109", "232.00"},
             {"BT-110", "39.04"},
             {"BT-112", "271.04"},
             {"BT-115", "271.04"},
             {"seller_address/BT-35", "Papierweg 8"},
             {"seller_address/BT-37", "Leipzig"},
             {"seller_address/BT-38", "04109"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Amtsplatz 1"},
             {"buyer_address/BT-51", "Zimmer 12"},
             {"buyer_address/BT-52", "Dresden"},
             {"buyer_address/BT-53", "01067"},
             {"buyer_address/BT-55", "DE"},
             {"lines/0/BT-126", "1"},
             {"lines/0/BT-129", "4"},
             {"lines/0/BT-130", "SET"},
             {"lines/0/BT-131", "200.00"},
             {"lines/0/BT-146", "50.00"},
             {"lines/0/BT-151", "S"},
             {"lines/0/BT-152", "19"},
             {"lines/0/BT-153", "Visitenkarten"},
             {"lines/0/BT-154", "Visitenkarten, 4-farbig"},
             {"lines/0/BT-155", "VK-4"},
             {"lines/1/BT-126", "2"},
             {"lines/1/BT-129", "100"},
             {"lines/1/BT-130", "C62"},
             {"lines/1/BT-131", "40.00"},
             {"lines/1/BT-134", "2024-04-10"},
             {"lines/1/BT-135", "2024-04-12"},
             {"lines/1/BT-146", "4.00"},
             {"lines/1/BT-149", "10"},
             {"lines/1/BT-150", "C62"},
             {"lines/1/BT-151", "S"},
             {"lines/1/BT-152", "7"},
             {"lines/1/BT-153", "Broschüre"},
             {"vat/0/BT-116", "190.00"},
             {"vat/0/BT-117", "36.10"},
             {"vat/0/BT-118", "S"},
             {"vat/0/BT-119", "19"},
             {"vat/1/BT-116", "42.00"},
             {"vat/1/BT-117", "2.94"},
             {"vat/1/BT-118", "S"},
             {"vat/1/BT-119", "7"},
             {"allowances/0/BT-92", "10.00"},
             {"allowances/0/BT-95", "S"},
             {"allowances/0/BT-96", "19"},
             {"allowances/0/BT-97", "Mengenrabatt"},
             {"allowances/0/BT-98", "95"},
             {"charges/0/BT-99", "2.00"},
             {"charges/0/BT-100", "40.00"},
             {"charges/0/BT-101", "5"},
             {"charges/0/BT-102", "S"},
             {"charges/0/BT-103", "7"},
             {"charges/0/BT-104", "Verpackung"}}};
}

// A credit note for an intra-community supply (category K).
inline EInvoiceCase ubl_credit_note() {
    // Credit notes name their elements differently, with CreditNoteLine, CreditedQuantity and
    // CreditNoteTypeCode, yet the expected paths are the same as for an invoice. The due date sits
    // in PaymentMeans here, not directly under the root, and is still BT-9. The party
    // identification with scheme SEPA is expected as BT-90. CompanyID means BT-31 inside the tax
    // scheme but BT-30 inside the legal entity, and the name attribute of the payment code becomes
    // BT-82. The delivery has its own name, ID and address apart from the buyer's. The sums are
    // 500 x 2.50 = 1250.00 with zero tax.
    return {"UBL credit note",
            ubl("CreditNote", R"(
<cbc:CustomizationID>urn:cen.eu:en16931:2017</cbc:CustomizationID>
<cbc:ID>GS-5</cbc:ID>
<cbc:IssueDate>2024-02-20</cbc:IssueDate>
<cbc:CreditNoteTypeCode>381</cbc:CreditNoteTypeCode>
<cbc:DocumentCurrencyCode>EUR</cbc:DocumentCurrencyCode>
<cac:BillingReference><cac:InvoiceDocumentReference><cbc:ID>RE-2024-1</cbc:ID><cbc:IssueDate>2024-01-31</cbc:IssueDate></cac:InvoiceDocumentReference></cac:BillingReference>
<cac:AccountingSupplierParty><cac:Party>
  <cac:PartyIdentification><cbc:ID schemeID="SEPA">DE98ZZZ09999999999</cbc:ID></cac:PartyIdentification>
  <cac:PostalAddress><cbc:StreetName>Hafenstraße 9</cbc:StreetName><cbc:CityName>Bremen</cbc:CityName><cbc:PostalZone>28195</cbc:PostalZone><cac:Country><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyTaxScheme><cbc:CompanyID>DE135792468</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyLegalEntity><cbc:RegistrationName>Stahlhandel Nord GmbH</cbc:RegistrationName><cbc:CompanyID>HRB 1234</cbc:CompanyID></cac:PartyLegalEntity>
</cac:Party></cac:AccountingSupplierParty>
<cac:AccountingCustomerParty><cac:Party>
  <cac:PostalAddress><cbc:StreetName>Rue de la Paix 1</cbc:StreetName><cbc:CityName>Paris</cbc:CityName><cbc:PostalZone>75002</cbc:PostalZone><cac:Country><cbc:IdentificationCode>FR</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
  <cac:PartyTaxScheme><cbc:CompanyID>FR12345678901</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
  <cac:PartyLegalEntity><cbc:RegistrationName>Acier SARL</cbc:RegistrationName></cac:PartyLegalEntity>
</cac:Party></cac:AccountingCustomerParty>
<cac:Delivery><cbc:ActualDeliveryDate>2024-01-29</cbc:ActualDeliveryDate>
  <cac:DeliveryLocation><cbc:ID>LAGER-7</cbc:ID><cac:Address><cbc:StreetName>Quai Nord 12</cbc:StreetName><cbc:CityName>Le Havre</cbc:CityName><cbc:PostalZone>76600</cbc:PostalZone><cac:Country><cbc:IdentificationCode>FR</cbc:IdentificationCode></cac:Country></cac:Address></cac:DeliveryLocation>
  <cac:DeliveryParty><cac:PartyName><cbc:Name>Acier SARL Lager</cbc:Name></cac:PartyName></cac:DeliveryParty></cac:Delivery>
<cac:PaymentMeans><cbc:PaymentMeansCode name="Überweisung">30</cbc:PaymentMeansCode><cbc:PaymentDueDate>2024-03-05</cbc:PaymentDueDate></cac:PaymentMeans>
<cac:TaxTotal><cbc:TaxAmount currencyID="EUR">0.00</cbc:TaxAmount>
  <cac:TaxSubtotal><cbc:TaxableAmount currencyID="EUR">1250.00</cbc:TaxableAmount><cbc:TaxAmount currencyID="EUR">0.00</cbc:TaxAmount><cac:TaxCategory><cbc:ID>K</cbc:ID><cbc:Percent>0</cbc:Percent><cbc:TaxExemptionReasonCode>VATEX-EU-IC</cbc:TaxExemptionReasonCode><cbc:TaxExemptionReason>Innergemeinschaftliche Lieferung</cbc:TaxExemptionReason><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory></cac:TaxSubtotal>
</cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="EUR">1250.00</cbc:LineExtensionAmount><cbc:TaxExclusiveAmount currencyID="EUR">1250.00</cbc:TaxExclusiveAmount><cbc:TaxInclusiveAmount currencyID="EUR">1250.00</cbc:TaxInclusiveAmount><cbc:PayableAmount currencyID="EUR">1250.00</cbc:PayableAmount></cac:LegalMonetaryTotal>
<cac:CreditNoteLine><cbc:ID>1</cbc:ID><cbc:CreditedQuantity unitCode="KGM">500</cbc:CreditedQuantity><cbc:LineExtensionAmount currencyID="EUR">1250.00</cbc:LineExtensionAmount>
  <cac:Item><cbc:Name>Stahlblech</cbc:Name><cac:OriginCountry><cbc:IdentificationCode>DE</cbc:IdentificationCode></cac:OriginCountry><cac:ClassifiedTaxCategory><cbc:ID>K</cbc:ID><cbc:Percent>0</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
  <cac:Price><cbc:PriceAmount currencyID="EUR">2.50</cbc:PriceAmount></cac:Price></cac:CreditNoteLine>
)"),
            {{"BT-1", "GS-5"},
             {"BT-2", "2024-02-20"},
             {"BT-3", "381"},
             {"BT-5", "EUR"},
             {"BT-9", "2024-03-05"},
             {"BT-24", "urn:cen.eu:en16931:2017"},
             {"BT-25", "RE-2024-1"},
             {"BT-26", "2024-01-31"},
             {"BT-27", "Stahlhandel Nord GmbH"},
             {"BT-30", "HRB 1234"},
             {"BT-31", "DE135792468"},
             {"BT-44", "Acier SARL"},
             {"BT-48", "FR12345678901"},
             {"BT-70", "Acier SARL Lager"},
             {"BT-71", "LAGER-7"},
             {"BT-72", "2024-01-29"},
             {"BT-81", "30"},
             {"BT-82", "Überweisung"},
             {"BT-90", "DE98ZZZ09999999999"},
             {"BT-106", "1250.00"},
             {"BT-109", "1250.00"},
             {"BT-110", "0.00"},
             {"BT-112", "1250.00"},
             {"BT-115", "1250.00"},
             {"seller_address/BT-35", "Hafenstraße 9"},
             {"seller_address/BT-37", "Bremen"},
             {"seller_address/BT-38", "28195"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Rue de la Paix 1"},
             {"buyer_address/BT-52", "Paris"},
             {"buyer_address/BT-53", "75002"},
             {"buyer_address/BT-55", "FR"},
             {"deliver_to_address/BT-75", "Quai Nord 12"},
             {"deliver_to_address/BT-77", "Le Havre"},
             {"deliver_to_address/BT-78", "76600"},
             {"deliver_to_address/BT-80", "FR"},
             {"lines/0/BT-126", "1"},
             {"lines/0/BT-129", "500"},
             {"lines/0/BT-130", "KGM"},
             {"lines/0/BT-131", "1250.00"},
             {"lines/0/BT-146", "2.50"},
             {"lines/0/BT-151", "K"},
             {"lines/0/BT-152", "0"},
             {"lines/0/BT-153", "Stahlblech"},
             {"lines/0/BT-159", "DE"},
             {"vat/0/BT-116", "1250.00"},
             {"vat/0/BT-117", "0.00"},
             {"vat/0/BT-118", "K"},
             {"vat/0/BT-119", "0"},
             {"vat/0/BT-120", "Innergemeinschaftliche Lieferung"},
             {"vat/0/BT-121", "VATEX-EU-IC"}}};
}

// Allowances and charges on positions, a price per ten and per three units, an
// item description and a deliver-to party.
inline EInvoiceCase cii_line_allowances() {
    // Line totals are net of their own allowances and charges: 800.00 - 80.00 = 720.00, then 100 /
    // 10 x 4.00 - 1.00 - 2.00 + 8.00 = 45.00, then 3 / 3 x 10.00 = 10.00. They add up to 775.00,
    // so BT-107 and BT-108 are not stated. Two allowances on one line share a path, joined by
    // newlines in document order, so amounts and reasons correspond by position. The price per
    // three shows why rounding must wait: 3.33 x 3 would be 9.99. The third item's description
    // equals its name and is still expected as BT-154.
    return {"CII line allowances",
            cii(R"(
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID></ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext>
<rsm:ExchangedDocument><ram:ID>RE-300</ram:ID><ram:TypeCode>380</ram:TypeCode><ram:IssueDateTime><udt:DateTimeString format="102">20240801</udt:DateTimeString></ram:IssueDateTime></rsm:ExchangedDocument>
<rsm:SupplyChainTradeTransaction>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>1</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Beratung</ram:Name><ram:Description>Workshop vor Ort</ram:Description></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>80.00</ram:ChargeAmount></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="HUR">10</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:CalculationPercent>10</ram:CalculationPercent><ram:BasisAmount>800.00</ram:BasisAmount><ram:ActualAmount>80.00</ram:ActualAmount><ram:ReasonCode>95</ram:ReasonCode><ram:Reason>Mengenrabatt</ram:Reason></ram:SpecifiedTradeAllowanceCharge>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>720.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>2</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Schrauben</ram:Name></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>4.00</ram:ChargeAmount><ram:BasisQuantity unitCode="C62">10</ram:BasisQuantity></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="C62">100</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>1.00</ram:ActualAmount><ram:Reason>Treue</ram:Reason></ram:SpecifiedTradeAllowanceCharge>
      <ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>false</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>2.00</ram:ActualAmount><ram:Reason>Aktion</ram:Reason></ram:SpecifiedTradeAllowanceCharge>
      <ram:SpecifiedTradeAllowanceCharge><ram:ChargeIndicator><udt:Indicator>true</udt:Indicator></ram:ChargeIndicator><ram:ActualAmount>8.00</ram:ActualAmount><ram:Reason>Versand</ram:Reason></ram:SpecifiedTradeAllowanceCharge>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>45.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:IncludedSupplyChainTradeLineItem>
    <ram:AssociatedDocumentLineDocument><ram:LineID>3</ram:LineID></ram:AssociatedDocumentLineDocument>
    <ram:SpecifiedTradeProduct><ram:Name>Dichtungen</ram:Name><ram:Description>Dichtungen</ram:Description></ram:SpecifiedTradeProduct>
    <ram:SpecifiedLineTradeAgreement><ram:NetPriceProductTradePrice><ram:ChargeAmount>10.00</ram:ChargeAmount><ram:BasisQuantity unitCode="C62">3</ram:BasisQuantity></ram:NetPriceProductTradePrice></ram:SpecifiedLineTradeAgreement>
    <ram:SpecifiedLineTradeDelivery><ram:BilledQuantity unitCode="C62">3</ram:BilledQuantity></ram:SpecifiedLineTradeDelivery>
    <ram:SpecifiedLineTradeSettlement>
      <ram:ApplicableTradeTax><ram:TypeCode>VAT</ram:TypeCode><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
      <ram:SpecifiedTradeSettlementLineMonetarySummation><ram:LineTotalAmount>10.00</ram:LineTotalAmount></ram:SpecifiedTradeSettlementLineMonetarySummation>
    </ram:SpecifiedLineTradeSettlement>
  </ram:IncludedSupplyChainTradeLineItem>
  <ram:ApplicableHeaderTradeAgreement>
    <ram:SellerTradeParty><ram:Name>Technik Berg GmbH</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>01067</ram:PostcodeCode><ram:LineOne>Postplatz 1</ram:LineOne><ram:CityName>Dresden</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress>
      <ram:SpecifiedTaxRegistration><ram:ID schemeID="VA">DE246813579</ram:ID></ram:SpecifiedTaxRegistration></ram:SellerTradeParty>
    <ram:BuyerTradeParty><ram:Name>Werft Hansa AG</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>20095</ram:PostcodeCode><ram:LineOne>Ballindamm 2</ram:LineOne><ram:CityName>Hamburg</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress></ram:BuyerTradeParty>
  </ram:ApplicableHeaderTradeAgreement>
  <ram:ApplicableHeaderTradeDelivery>
    <ram:ShipToTradeParty><ram:ID>DOCK-4</ram:ID><ram:Name>Werft Hansa AG, Dock 4</ram:Name>
      <ram:PostalTradeAddress><ram:PostcodeCode>20457</ram:PostcodeCode><ram:LineOne>Hafenweg 4</ram:LineOne><ram:LineTwo>Tor B</ram:LineTwo><ram:CityName>Hamburg</ram:CityName><ram:CountryID>DE</ram:CountryID></ram:PostalTradeAddress></ram:ShipToTradeParty>
    <ram:ActualDeliverySupplyChainEvent><ram:OccurrenceDateTime><udt:DateTimeString format="102">20240730</udt:DateTimeString></ram:OccurrenceDateTime></ram:ActualDeliverySupplyChainEvent>
  </ram:ApplicableHeaderTradeDelivery>
  <ram:ApplicableHeaderTradeSettlement>
    <ram:InvoiceCurrencyCode>EUR</ram:InvoiceCurrencyCode>
    <ram:ApplicableTradeTax><ram:CalculatedAmount>147.25</ram:CalculatedAmount><ram:TypeCode>VAT</ram:TypeCode><ram:BasisAmount>775.00</ram:BasisAmount><ram:CategoryCode>S</ram:CategoryCode><ram:RateApplicablePercent>19</ram:RateApplicablePercent></ram:ApplicableTradeTax>
    <ram:SpecifiedTradePaymentTerms><ram:DueDateDateTime><udt:DateTimeString format="102">20240831</udt:DateTimeString></ram:DueDateDateTime></ram:SpecifiedTradePaymentTerms>
    <ram:SpecifiedTradeSettlementHeaderMonetarySummation>
      <ram:LineTotalAmount>775.00</ram:LineTotalAmount><ram:TaxBasisTotalAmount>775.00</ram:TaxBasisTotalAmount><ram:TaxTotalAmount currencyID="EUR">147.25</ram:TaxTotalAmount>
      <ram:GrandTotalAmount>922.25</ram:GrandTotalAmount><ram:DuePayableAmount>922.25</ram:DuePayableAmount>
    </ram:SpecifiedTradeSettlementHeaderMonetarySummation>
  </ram:ApplicableHeaderTradeSettlement>
</rsm:SupplyChainTradeTransaction>
)"),
            {{"BT-1", "RE-300"},
             {"BT-2", "2024-08-01"},
             {"BT-3", "380"},
             {"BT-5", "EUR"},
             {"BT-9", "2024-08-31"},
             {"BT-24", "urn:cen.eu:en16931:2017"},
             {"BT-27", "Technik Berg GmbH"},
             {"BT-31", "DE246813579"},
             {"BT-44", "Werft Hansa AG"},
             {"BT-70", "Werft Hansa AG, Dock 4"},
             {"BT-71", "DOCK-4"},
             {"BT-72", "2024-07-30"},
             {"BT-106", "775.00"},
             {"BT-109", "775.00"},
             {"BT-110", "147.25"},
             {"BT-112", "922.25"},
             {"BT-115", "922.25"},
             {"seller_address/BT-35", "Postplatz 1"},
             {"seller_address/BT-37", "Dresden"},
             {"seller_address/BT-38", "01067"},
             {"seller_address/BT-40", "DE"},
             {"buyer_address/BT-50", "Ballindamm 2"},
             {"buyer_address/BT-52", "Hamburg"},
             {"buyer_address/BT-53", "20095"},
             {"buyer_address/BT-55", "DE"},
             {"deliver_to_address/BT-75", "Hafenweg 4"},
             {"deliver_to_address/BT-76", "Tor B"},
             {"deliver_to_address/BT-77", "Hamburg"},
             {"deliver_to_address/BT-78", "20457"},
             {"deliver_to_address/BT-80", "DE"},
             {"lines/0/BT-126", "1"},
             {"lines/0/BT-129", "10"},
             {"lines/0/BT-130", "HUR"},
             {"lines/0/BT-131", "720.00"},
             {"lines/0/BT-136", "80.00"},
             {"lines/0/BT-137", "800.00"},
             {"lines/0/BT-138", "10"},
             {"lines/0/BT-139", "Mengenrabatt"},
             {"lines/0/BT-140", "95"},
             {"lines/0/BT-146", "80.00"},
             {"lines/0/BT-151", "S"},
             {"lines/0/BT-152", "19"},
             {"lines/0/BT-153", "Beratung"},
             {"lines/0/BT-154", "Workshop vor Ort"},
             {"lines/1/BT-126", "2"},
             {"lines/1/BT-129", "100"},
             {"lines/1/BT-130", "C62"},
             {"lines/1/BT-131", "45.00"},
             {"lines/1/BT-136", "1.00\n2.00"},
             {"lines/1/BT-139", "Treue\nAktion"},
             {"lines/1/BT-141", "8.00"},
             {"lines/1/BT-144", "Versand"},
             {"lines/1/BT-146", "4.00"},
             {"lines/1/BT-149", "10"},
             {"lines/1/BT-150", "C62"},
             {"lines/1/BT-151", "S"},
             {"lines/1/BT-152", "19"},
             {"lines/1/BT-153", "Schrauben"},
             {"lines/2/BT-126", "3"},
             {"lines/2/BT-129", "3"},
             {"lines/2/BT-130", "C62"},
             {"lines/2/BT-131", "10.00"},
             {"lines/2/BT-146", "10.00"},
             {"lines/2/BT-149", "3"},
             {"lines/2/BT-150", "C62"},
             {"lines/2/BT-151", "S"},
             {"lines/2/BT-152", "19"},
             {"lines/2/BT-153", "Dichtungen"},
             {"lines/2/BT-154", "Dichtungen"},
             {"vat/0/BT-116", "775.00"},
             {"vat/0/BT-117", "147.25"},
             {"vat/0/BT-118", "S"},
             {"vat/0/BT-119", "19"}}};
}

// Returns the cases by value and builds them afresh on each call, so a caller may change its copy
// without affecting others; a test that needs them often can keep the list. A builder that is not
// named here does not reach code that goes through this list. Loop over the list itself or over a
// named copy: before C++23, a range-for over the terms of an element taken straight from the
// returned temporary would use a list already destroyed, because just the outermost expression's
// lifetime is extended.
inline QList<EInvoiceCase> einvoice_cases() {
    // The order is fixed, since a braced list is evaluated and stored from left to right: four CII
    // cases, two UBL cases, then the CII case with line allowances at index 6. Inserting a case in
    // the middle shifts the indexes behind it, so adding at the end disturbs less, and the label
    // is the steadier way to name a case. Elements of an initializer list are copied into the
    // QList, which costs little because Qt's containers share their data until one copy is
    // modified, and the label is copied as a pointer to the same literal.
    return {cii_credit_note(),    cii_exempt_and_reverse_charge(),
            cii_minimum(),        cii_basic_wl(),
            ubl_invoice(),        ubl_credit_note(),
            cii_line_allowances()};
}

}  // namespace tarvello::testing
