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

// The direct child `name`, created as the last child when missing. A new
// element uses the namespace declaration in scope, or declares its own.
xmlNode *child_or_new(xmlNode *parent, const char *ns_uri, const char *prefix, const char *name) {
    if (xmlNode *existing = child_element(parent, ns_uri, name)) {
        return existing;
    }
    xmlNs *ns = xmlSearchNsByHref(parent->doc, parent, xml_chars(ns_uri));
    xmlNode *created = xmlNewDocNode(parent->doc, nullptr, xml_chars(name), nullptr);
    xmlAddChild(parent, created);
    xmlSetNs(created, ns ? ns : xmlNewNs(created, xml_chars(ns_uri), xml_chars(prefix)));
    return created;
}

xmlNode *delivery_of(xmlNode *transaction) {
    if (xmlNode *delivery = child_element(transaction, RAM_NS, "ApplicableHeaderTradeDelivery")) {
        return delivery;
    }
    xmlNode *settlement = child_element(transaction, RAM_NS, "ApplicableHeaderTradeSettlement");
    if (!settlement) {
        return child_or_new(transaction, RAM_NS, "ram", "ApplicableHeaderTradeDelivery");
    }
    xmlNs *ns = xmlSearchNsByHref(transaction->doc, transaction, xml_chars(RAM_NS));
    xmlNode *delivery = xmlNewDocNode(transaction->doc, nullptr,
                                      xml_chars("ApplicableHeaderTradeDelivery"), nullptr);
    xmlAddPrevSibling(settlement, delivery);
    xmlSetNs(delivery, ns ? ns : xmlNewNs(delivery, xml_chars(RAM_NS), xml_chars("ram")));
    return delivery;
}

}  // namespace

QByteArray _ensure_cii_header_delivery(const QByteArray &xml_bytes, const QDate &delivery_date) {
    facturx::XmlDoc doc = facturx::parse_xml(xml_bytes);
    xmlNode *transaction =
        child_element(xmlDocGetRootElement(doc.get()), RSM_NS, "SupplyChainTradeTransaction");
    if (!transaction) {
        throw std::runtime_error("CII-XML enthält keinen SupplyChainTradeTransaction-Block.");
    }
    xmlNode *delivery = delivery_of(transaction);
    if (xmlAttr *nil = xmlHasNsProp(delivery, xml_chars("nil"), xml_chars(facturx::XSI_NS))) {
        xmlRemoveProp(nil);
    }
    xmlNode *event = child_or_new(delivery, RAM_NS, "ram", "ActualDeliverySupplyChainEvent");
    xmlNode *occurrence = child_or_new(event, RAM_NS, "ram", "OccurrenceDateTime");
    xmlNode *date = child_or_new(occurrence, UDT_NS, "udt", "DateTimeString");
    xmlSetProp(date, xml_chars("format"), xml_chars("102"));
    const std::string digits = delivery_date.toString(QStringLiteral("yyyyMMdd")).toStdString();
    xmlNodeSetContent(date, nullptr);
    xmlNodeAddContent(date, xml_chars(digits));
    return facturx::serialise_root(doc.get());
}

}  // namespace tarvello::zugferd_export
