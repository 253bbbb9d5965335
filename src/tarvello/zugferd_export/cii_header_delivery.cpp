// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/cii_namespaces.h"
#include "tarvello/facturx/xml_document.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <stdexcept>

namespace tarvello::zugferd_export {

using facturx::child_element;
using facturx::RAM_NS;
using facturx::RSM_NS;
using facturx::UDT_NS;
using facturx::xml_chars;

namespace {

// A new element `name` of namespace `ns_uri`: it uses the declaration in scope
// at `context`, or declares its own.
xmlNode *new_element(xmlNode *context, const char *ns_uri, const char *prefix, const char *name) {
    // The node starts without a namespace and without a parent, so the search for a declaration
    // runs from `context`, where the caller is about to put it.
    xmlNode *created = xmlNewDocNode(context->doc, nullptr, xml_chars(name), nullptr);
    xmlNs *ns = xmlSearchNsByHref(context->doc, context, xml_chars(ns_uri));
    // `prefix` counts only for a declaration made here. When one is in scope, the element takes
    // over that one's prefix, so a document that binds the namespace to another prefix stays
    // uniform.
    xmlSetNs(created, ns ? ns : xmlNewNs(created, xml_chars(ns_uri), xml_chars(prefix)));
    return created;
}

// The direct child `name`, created as the last child when missing.
xmlNode *child_or_new(xmlNode *parent, const char *ns_uri, const char *prefix, const char *name) {
    if (xmlNode *existing = child_element(parent, ns_uri, name)) {
        return existing;
    }
    return xmlAddChild(parent, new_element(parent, ns_uri, prefix, name));
}

// The header delivery element; a new one goes before the settlement, or last.
xmlNode *delivery_of(xmlNode *transaction) {
    const char *name = "ApplicableHeaderTradeDelivery";
    xmlNode *settlement = child_element(transaction, RAM_NS, "ApplicableHeaderTradeSettlement");
    // With a delivery present this returns it, and without a settlement it appends a new one. Only
    // a missing delivery beside an existing settlement needs the insertion below, as the CII
    // schema wants the delivery first.
    if (child_element(transaction, RAM_NS, name) || !settlement) {
        return child_or_new(transaction, RAM_NS, "ram", name);
    }
    return xmlAddPrevSibling(settlement, new_element(transaction, RAM_NS, "ram", name));
}

}  // namespace

QByteArray _ensure_cii_header_delivery(const QByteArray &xml_bytes, const QDate &delivery_date) {
    facturx::XmlDoc doc = facturx::parse_xml(xml_bytes);
    xmlNode *transaction =
        child_element(xmlDocGetRootElement(doc.get()), RSM_NS, "SupplyChainTradeTransaction");
    if (!transaction) {
        throw std::runtime_error("CII-XML enthält keinen SupplyChainTradeTransaction-Block.");
    }
    // From here each level is reused or created in turn, so an existing date is overwritten and
    // its surrounding elements are kept.
    xmlNode *delivery = delivery_of(transaction);
    // An element marked xsi:nil must be empty by the rules of XML Schema, but it gets a child
    // below.
    if (xmlAttr *nil = xmlHasNsProp(delivery, xml_chars("nil"), xml_chars(facturx::XSI_NS))) {
        xmlRemoveProp(nil);
    }
    xmlNode *event = child_or_new(delivery, RAM_NS, "ram", "ActualDeliverySupplyChainEvent");
    xmlNode *occurrence = child_or_new(event, RAM_NS, "ram", "OccurrenceDateTime");
    xmlNode *date = child_or_new(occurrence, UDT_NS, "udt", "DateTimeString");
    xmlSetProp(date, xml_chars("format"), xml_chars("102"));
    const std::string digits = delivery_date.toString(QStringLiteral("yyyyMMdd")).toStdString();
    // xmlNodeAddContent appends, so the former text is emptied first; otherwise 20260105 would
    // stay in front of a new 20260212.
    xmlNodeSetContent(date, nullptr);
    xmlNodeAddContent(date, xml_chars(digits));
    return facturx::serialise_root(doc.get());
}

}  // namespace tarvello::zugferd_export
