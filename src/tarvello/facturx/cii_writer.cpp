// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/cii_writer.h"

#include "tarvello/facturx/cii_namespaces.h"
#include "tarvello/facturx/profile.h"
#include "tarvello/facturx/xml_document.h"

namespace tarvello::facturx {

namespace {

// Builds the document element by element in the order the schema demands.
class CiiWriter {
public:
    // Sets up the root element and the three namespaces that are always declared. The root is
    // created without a namespace because xmlNewNs() needs an existing node to attach a
    // declaration to; its own namespace can only be set afterwards.
    CiiWriter() : doc_(xmlNewDoc(xml_chars("1.0"))) {
        xmlNode *root =
            xmlNewDocNode(doc_.get(), nullptr, xml_chars("CrossIndustryInvoice"), nullptr);
        xmlDocSetRootElement(doc_.get(), root);
        rsm_ = xmlNewNs(root, xml_chars(RSM_NS), xml_chars("rsm"));
        ram_ = xmlNewNs(root, xml_chars(RAM_NS), xml_chars("ram"));
        udt_ = xmlNewNs(root, xml_chars(UDT_NS), xml_chars("udt"));
        xmlSetNs(root, rsm_);
    }

    // Walks through the map once and appends elements as it goes. New children go to the end of
    // their parent, so the order of the calls is the order in the document, and moving a step
    // breaks the schema's sequence. Meant for one call per writer: a second one would append
    // another set of children to the same root.
    QByteArray write(const DataMap &map) {
        xmlNode *root = xmlDocGetRootElement(doc_.get());
        // Only the preceding invoice's date is a qualified data type.
        if (map.contains(QStringLiteral("BG-3"))) {
            // write_settlement() tests the same key before it uses qdt_, so the two conditions
            // must stay alike. Without BG-3 the pointer stays null and the prefix is not declared.
            qdt_ = xmlNewNs(root, xml_chars(QDT_NS), xml_chars("qdt"));
        }
        xmlNode *context = element(root, rsm_, "ExchangedDocumentContext");
        // A map that names its own specification in BT-24 takes precedence; otherwise the
        // guideline of the EN 16931 profile is stated.
        text(element(context, ram_, "GuidelineSpecifiedDocumentContextParameter"), "ID",
             map.contains(QStringLiteral("BT-24"))
                 ? map.text(QStringLiteral("BT-24"))
                 : QString::fromLatin1(en16931_profile().guideline_id));

        xmlNode *document = element(root, rsm_, "ExchangedDocument");
        text(document, "ID", map.text(QStringLiteral("BT-1")),
             QStringLiteral("Die Rechnungsnummer"));
        text(document, "TypeCode", map.text(QStringLiteral("BT-3")));
        date(document, "IssueDateTime", map.date(QStringLiteral("BT-2")));

        xmlNode *transaction = element(root, rsm_, "SupplyChainTradeTransaction");
        // The positions come before the three header sections, in the order of the list; an empty
        // list adds nothing.
        for (const DataMap &line : map.list(QStringLiteral("BG-25"))) {
            write_line(transaction, line);
        }
        xmlNode *agreement = element(transaction, ram_, "ApplicableHeaderTradeAgreement");
        if (map.contains(QStringLiteral("BT-10"))) {
            text(agreement, "BuyerReference", map.text(QStringLiteral("BT-10")),
                 QStringLiteral("Die Leitweg-ID / Käuferreferenz"));
        }
        // The seller must come before the buyer. The flag chooses the wording of messages and
        // where a tax number goes.
        write_party(agreement, "SellerTradeParty", map.map(QStringLiteral("BG-4")), true);
        write_party(agreement, "BuyerTradeParty", map.map(QStringLiteral("BG-7")), false);

        // Created even when neither of the two values below is given, because the schema asks for
        // the element itself; it may therefore come out empty.
        xmlNode *delivery = element(transaction, ram_, "ApplicableHeaderTradeDelivery");
        if (map.contains(QStringLiteral("BT-80"))) {
            // Nested calls build from the inside out: first ShipToTradeParty, in it
            // PostalTradeAddress, and in that the country code.
            text(element(element(delivery, ram_, "ShipToTradeParty"), ram_, "PostalTradeAddress"),
                 "CountryID", map.text(QStringLiteral("BT-80")));
        }
        if (map.contains(QStringLiteral("BT-72"))) {
            date(element(delivery, ram_, "ActualDeliverySupplyChainEvent"), "OccurrenceDateTime",
                 map.date(QStringLiteral("BT-72")));
        }
        write_settlement(transaction, map);
        return serialise_root(doc_.get(), true);
    }

private:
    // Appends an empty element as the last child of `parent`. Values are not passed through here,
    // since xmlNewChild() reads its content as markup and would stumble over the "&" in "A & B";
    // text() uses xmlNewTextChild(), which escapes such characters.
    xmlNode *element(xmlNode *parent, xmlNs *ns, const char *name) {
        return xmlNewChild(parent, ns, xml_chars(name), nullptr);
    }

    // A ram: element holding `value`; `what` names the value if it cannot be written.
    xmlNode *text(xmlNode *parent, const char *name, const QString &value,
                  const QString &what = QString(),
                  GrammaticalNumber number = GrammaticalNumber::Singular) {
        // Without a German name in `what`, the element name stands in for it. The converted string
        // is held in a variable so that it outlives the call below, where libxml2 copies it.
        const std::string utf8 =
            xml_text(value, what.isEmpty() ? QString::fromLatin1(name) : what, number);
        return xmlNewTextChild(parent, ram_, xml_chars(name), xml_chars(utf8));
    }

    // xmlNewProp() adds an attribute without looking for one of the same name, so each name may be
    // set only once per node.
    void attribute(xmlNode *node, const char *name, const QString &value) {
        xmlNewProp(node, xml_chars(name), xml_chars(xml_text(value, QString::fromLatin1(name))));
    }

    // A date in format 102; `ns` is udt, or qdt for a formatted date.
    void date(xmlNode *parent, const char *name, const QDate &value, xmlNs *ns = nullptr) {
        // The outer element is in the ram namespace for both kinds of date; only the
        // DateTimeString inside it changes to qdt when `ns` is given.
        xmlNode *holder = element(parent, ram_, name);
        // Month and day keep their leading zeros, so the first of March ends in "0301". An invalid
        // QDate gives an empty string here, so callers have to make sure there is a date.
        const std::string digits = value.toString(QStringLiteral("yyyyMMdd")).toStdString();
        xmlNode *string =
            xmlNewTextChild(holder, ns ? ns : udt_, xml_chars("DateTimeString"), xml_chars(digits));
        xmlNewProp(string, xml_chars("format"), xml_chars("102"));
    }

    // Writes seller and buyer with the same sequence of children: identifier, name, contact,
    // address, electronic address, tax registrations. Optional parts are tested by key, while
    // name, street, town and country code are read without a test and must be in the map.
    void write_party(xmlNode *agreement, const char *element_name, const DataMap &party,
                     bool seller) {
        xmlNode *node = element(agreement, ram_, element_name);
        const QString label = seller ? QStringLiteral("Der Rechnungssteller")
                                     : QStringLiteral("Der Rechnungsempfänger");
        // Together with `seller` these two flags decide where the tax number appears. A seller
        // with both numbers gets registrations VA and FC but no ID; a seller with only a tax
        // number gets it as ID and as FC; a buyer's tax number appears as ID alone.
        const bool has_vat_id = party.contains(QStringLiteral("vat_identifier"));
        const bool has_tax_number = party.contains(QStringLiteral("tax_identifier"));
        // The seller identifier lets the buyer's system recognise a seller that
        // has no VAT id; for the buyer the tax number has no other place.
        if (has_tax_number && (!seller || !has_vat_id)) {
            text(node, "ID", party.text(QStringLiteral("tax_identifier")),
                 label + QStringLiteral(" (Steuernummer)"));
        }
        text(node, "Name", party.text(QStringLiteral("name")), label + QStringLiteral(" (Name)"));
        if (party.contains(QStringLiteral("BG-6"))) {
            write_contact(node, party.map(QStringLiteral("BG-6")));
        }
        xmlNode *address = element(node, ram_, "PostalTradeAddress");
        // Some countries' addresses have no postcode.
        if (party.contains(QStringLiteral("postcode"))) {
            text(address, "PostcodeCode", party.text(QStringLiteral("postcode")),
                 label + QStringLiteral(" (PLZ)"));
        }
        text(address, "LineOne", party.text(QStringLiteral("addr_l1")),
             label + QStringLiteral(" (Straße)"));
        text(address, "CityName", party.text(QStringLiteral("city")),
             label + QStringLiteral(" (Ort)"));
        // The country code is passed without a German name, so a message about it would fall back
        // to "CountryID".
        text(address, "CountryID", party.text(QStringLiteral("country_code")));
        if (party.contains(QStringLiteral("country_subdivision"))) {
            text(address, "CountrySubDivisionName",
                 party.text(QStringLiteral("country_subdivision")),
                 label + QStringLiteral(" (Bundesstaat/Region)"));
        }
        // The scheme is read without a test of its own, so a map with `endpoint` must also hold
        // `endpoint_scheme`.
        if (party.contains(QStringLiteral("endpoint"))) {
            xmlNode *id = text(element(node, ram_, "URIUniversalCommunication"), "URIID",
                               party.text(QStringLiteral("endpoint")),
                               label + QStringLiteral(" (elektronische Adresse)"));
            attribute(id, "schemeID", party.text(QStringLiteral("endpoint_scheme")));
        }
        if (has_vat_id) {
            tax_registration(node, "VA", party.text(QStringLiteral("vat_identifier")),
                             label + QStringLiteral(" (USt-IdNr.)"));
        }
        // Comes after the VAT id, so a seller with both numbers has the VA registration first. The
        // buyer is left out because its tax number was already written as ID above.
        if (seller && has_tax_number) {
            tax_registration(node, "FC", party.text(QStringLiteral("tax_identifier")),
                             label + QStringLiteral(" (Steuernummer)"));
        }
    }

    // BG-6: contact point, telephone and e-mail, each where given.
    void write_contact(xmlNode *party, const DataMap &contact) {
        // The element is created before its three parts are tested, so a BG-6 without BT-41, BT-42
        // and BT-43 would leave it empty; the map should contain BG-6 only when at least one of
        // them is known.
        xmlNode *node = element(party, ram_, "DefinedTradeContact");
        const QString what = QStringLiteral("Der Ansprechpartner des Rechnungsstellers");
        if (contact.contains(QStringLiteral("BT-41"))) {
            text(node, "PersonName", contact.text(QStringLiteral("BT-41")), what);
        }
        if (contact.contains(QStringLiteral("BT-42"))) {
            text(element(node, ram_, "TelephoneUniversalCommunication"), "CompleteNumber",
                 contact.text(QStringLiteral("BT-42")), what + QStringLiteral(" (Telefon)"));
        }
        if (contact.contains(QStringLiteral("BT-43"))) {
            text(element(node, ram_, "EmailURIUniversalCommunication"), "URIID",
                 contact.text(QStringLiteral("BT-43")), what + QStringLiteral(" (E-Mail)"));
        }
    }

    // Each call adds a registration element of its own, with the number in ID and its kind in
    // schemeID. The scheme is one of the literals passed by write_party(), so it skips the
    // conversion that xml_text() does for values from the map.
    void tax_registration(xmlNode *party, const char *scheme, const QString &id,
                          const QString &what) {
        xmlNode *id_node = text(element(party, ram_, "SpecifiedTaxRegistration"), "ID", id, what);
        xmlNewProp(id_node, xml_chars("schemeID"), xml_chars(scheme));
    }

    // The category with its exemption code and its rate, each where the map has it.
    void vat_category(xmlNode *tax, const DataMap &map, const char *category_key,
                      const char *rate_key, const char *code_key = nullptr) {
        // The category is written without a test, so the map must hold it. Code and rate follow in
        // this fixed order; invoice positions pass no code key, and the exemption code therefore
        // appears only in the breakdown of the header.
        text(tax, "CategoryCode", map.text(QString::fromLatin1(category_key)));
        if (code_key != nullptr && map.contains(QString::fromLatin1(code_key))) {
            text(tax, "ExemptionReasonCode", map.text(QString::fromLatin1(code_key)));
        }
        if (map.contains(QString::fromLatin1(rate_key))) {
            text(tax, "RateApplicablePercent", map.text(QString::fromLatin1(rate_key)));
        }
    }

    // Writes one position: its number, the product, prices, quantity and finally tax and net
    // total. Amounts are taken over as text and not recalculated.
    void write_line(xmlNode *transaction, const DataMap &line) {
        xmlNode *item = element(transaction, ram_, "IncludedSupplyChainTradeLineItem");
        text(element(item, ram_, "AssociatedDocumentLineDocument"), "LineID",
             line.text(QStringLiteral("BT-126")));
        // The position's number goes into the message, so that the user can tell which description
        // cannot be written.
        const QString position = QStringLiteral("Die Beschreibung der Position %1")
                                     .arg(line.text(QStringLiteral("BT-126")));
        text(element(item, ram_, "SpecifiedTradeProduct"), "Name",
             line.text(QStringLiteral("BT-153")), position);

        // Read once because the price's basis quantity and the billed quantity must carry the same
        // unit code.
        const QString unit = line.text(QStringLiteral("BT-130"));
        xmlNode *agreement = element(item, ram_, "SpecifiedLineTradeAgreement");
        // The gross price is optional and comes before the net price. With BT-148 the map must
        // also hold the discount BT-147, which is read without a test. For a gross price of 50.00
        // and a discount of 5.00, the map itself has to supply the net price 45.00 in BT-146.
        if (line.contains(QStringLiteral("BT-148"))) {
            xmlNode *gross = element(agreement, ram_, "GrossPriceProductTradePrice");
            text(gross, "ChargeAmount", line.text(QStringLiteral("BT-148")));
            xmlNode *discount = element(gross, ram_, "AppliedTradeAllowanceCharge");
            // "false" marks the amount as an allowance; "true" would make it a charge on top of
            // the price. The Indicator belongs to the udt namespace, so text(), which writes ram
            // elements, cannot be used.
            xmlNewTextChild(element(discount, ram_, "ChargeIndicator"), udt_,
                            xml_chars("Indicator"), xml_chars("false"));
            text(discount, "ActualAmount", line.text(QStringLiteral("BT-147")));
        }
        xmlNode *price = element(agreement, ram_, "NetPriceProductTradePrice");
        text(price, "ChargeAmount", line.text(QStringLiteral("BT-146")));
        // text() returns the new node, which lets the unit be attached to it directly.
        attribute(text(price, "BasisQuantity", line.text(QStringLiteral("BT-149"))), "unitCode",
                  unit);
        attribute(text(element(item, ram_, "SpecifiedLineTradeDelivery"), "BilledQuantity",
                       line.text(QStringLiteral("BT-129"))),
                  "unitCode", unit);

        xmlNode *settlement = element(item, ram_, "SpecifiedLineTradeSettlement");
        xmlNode *tax = element(settlement, ram_, "ApplicableTradeTax");
        text(tax, "TypeCode", QStringLiteral("VAT"));
        vat_category(tax, line, "BT-151", "BT-152");
        text(element(settlement, ram_, "SpecifiedTradeSettlementLineMonetarySummation"),
             "LineTotalAmount", line.text(QStringLiteral("BT-131")));
    }

    // Writes the payment side of the invoice in the schema's order: currency, payment means, VAT
    // breakdown, billing period, payment terms, totals and preceding invoice. The order of these
    // blocks matters as much as that of the elements inside them.
    void write_settlement(xmlNode *transaction, const DataMap &map) {
        xmlNode *settlement = element(transaction, ram_, "ApplicableHeaderTradeSettlement");
        // Used twice, as the invoice currency and as the currencyID of the tax total, so the two
        // cannot differ.
        const QString currency = map.text(QStringLiteral("BT-5"));
        text(settlement, "InvoiceCurrencyCode", currency);
        if (map.contains(QStringLiteral("BG-16"))) {
            write_payment_means(settlement, map.map(QStringLiteral("BG-16")));
        }
        // Each entry of BG-23 becomes a tax element of its own. An exemption is stated in two
        // places: its text goes between TypeCode and BasisAmount, its code is added by
        // vat_category() after the category.
        for (const DataMap &breakdown : map.list(QStringLiteral("BG-23"))) {
            xmlNode *tax = element(settlement, ram_, "ApplicableTradeTax");
            text(tax, "CalculatedAmount", breakdown.text(QStringLiteral("BT-117")));
            text(tax, "TypeCode", QStringLiteral("VAT"));
            if (breakdown.contains(QStringLiteral("BT-120"))) {
                text(tax, "ExemptionReason", breakdown.text(QStringLiteral("BT-120")));
            }
            text(tax, "BasisAmount", breakdown.text(QStringLiteral("BT-116")));
            vat_category(tax, breakdown, "BT-118", "BT-119", "BT-121");
        }
        // A period needs both ends: BT-73 and BT-74 are read without a test once BG-14 is present.
        if (map.contains(QStringLiteral("BG-14"))) {
            const DataMap &period = map.map(QStringLiteral("BG-14"));
            xmlNode *billing = element(settlement, ram_, "BillingSpecifiedPeriod");
            date(billing, "StartDateTime", period.date(QStringLiteral("BT-73")));
            date(billing, "EndDateTime", period.date(QStringLiteral("BT-74")));
        }
        const bool has_due_date = map.contains(QStringLiteral("BT-9"));
        // One element holds both the text and the due date, so it is created when either is given
        // and left out when both are missing. The description has to come first.
        if (has_due_date || map.contains(QStringLiteral("BT-20"))) {
            xmlNode *terms = element(settlement, ram_, "SpecifiedTradePaymentTerms");
            if (map.contains(QStringLiteral("BT-20"))) {
                // The German name is a plural, so a message built around it needs the plural form
                // of its verb.
                text(terms, "Description", map.text(QStringLiteral("BT-20")),
                     QStringLiteral("Die Zahlungsbedingungen"), GrammaticalNumber::Plural);
            }
            if (has_due_date) {
                date(terms, "DueDateDateTime", map.date(QStringLiteral("BT-9")));
            }
        }
        // The totals are copied from the map, which must already agree in itself: a basis of
        // 100.00 and VAT of 19.00 need 119.00 in BT-112. Nothing here adds or compares them.
        xmlNode *sums =
            element(settlement, ram_, "SpecifiedTradeSettlementHeaderMonetarySummation");
        text(sums, "LineTotalAmount", map.text(QStringLiteral("BT-106")));
        text(sums, "TaxBasisTotalAmount", map.text(QStringLiteral("BT-109")));
        // Of the totals only this one states its currency.
        attribute(text(sums, "TaxTotalAmount", map.text(QStringLiteral("BT-110"))), "currencyID",
                  currency);
        text(sums, "GrandTotalAmount", map.text(QStringLiteral("BT-112")));
        text(sums, "DuePayableAmount", map.text(QStringLiteral("BT-115")));
        // Follows the totals. write() declared qdt under the same condition, so qdt_ is not null
        // here; with a null pointer, date() would fall back to udt.
        if (map.contains(QStringLiteral("BG-3"))) {
            const DataMap &preceding = map.map(QStringLiteral("BG-3"));
            xmlNode *reference = element(settlement, ram_, "InvoiceReferencedDocument");
            text(reference, "IssuerAssignedID", preceding.text(QStringLiteral("BT-25")),
                 QStringLiteral("Die Nummer der Bezugsrechnung"));
            date(reference, "FormattedIssueDateTime", preceding.date(QStringLiteral("BT-26")),
                 qdt_);
        }
    }

    // Credit transfer to the seller's account, and the bank's BIC where given.
    void write_payment_means(xmlNode *settlement, const DataMap &means) {
        // Account and holder are read without a test and must be in BG-16. The BIC stands in an
        // element beside the account, not inside it, and has to follow it.
        xmlNode *node = element(settlement, ram_, "SpecifiedTradeSettlementPaymentMeans");
        text(node, "TypeCode", means.text(QStringLiteral("BT-81")));
        xmlNode *account = element(node, ram_, "PayeePartyCreditorFinancialAccount");
        text(account, "IBANID", means.text(QStringLiteral("BT-84")), QStringLiteral("Die IBAN"));
        text(account, "AccountName", means.text(QStringLiteral("BT-85")),
             QStringLiteral("Der Kontoinhaber"));
        if (means.contains(QStringLiteral("BT-86"))) {
            text(element(node, ram_, "PayeeSpecifiedCreditorFinancialInstitution"), "BICID",
                 means.text(QStringLiteral("BT-86")), QStringLiteral("Die BIC"));
        }
    }

    // Holds the document from which the root node is fetched again in write(); it must be
    // initialised before the constructor's body attaches the root to it.
    XmlDoc doc_;
    // The four namespace pointers refer to declarations on the root element. libxml2 frees these
    // with the tree, so they must not be freed separately or used after the document is gone.
    xmlNs *rsm_ = nullptr;
    xmlNs *ram_ = nullptr;
    // Stays null unless write() finds a preceding invoice.
    xmlNs *qdt_ = nullptr;
    xmlNs *udt_ = nullptr;
};

}  // namespace

// Uses a fresh writer for each invoice, so no nodes or namespaces carry over from one call to the
// next.
QByteArray generate_xml(const DataMap &map) { return CiiWriter().write(map); }

}  // namespace tarvello::facturx
