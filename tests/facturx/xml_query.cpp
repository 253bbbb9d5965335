// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "xml_query.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace tarvello::testing {

// Evaluates an XPath expression on XML held in memory and returns the text of the selected nodes.
// Parsing gives the document, the context is created on it, and the prefixes are registered before
// the query is evaluated. Only node sets yield values: an expression that gives a number or
// string, or that cannot be evaluated, returns an empty list.
QStringList xpath_values(const QByteArray &xml, const QString &expression) {
    QStringList values;
    xmlDoc *doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        // The marker keeps unreadable XML apart from a query that selected nothing.
        return {QStringLiteral("(not well-formed)")};
    }
    xmlXPathContext *context = xmlXPathNewContext(doc);
    // XPath looks up prefixes in the context and not in the document's own declarations, so a
    // query can use only prefixes listed here.
    const char *const namespaces[][2] = {
        {"rsm", "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"},
        {"ram",
         "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"},
        {"udt", "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100"},
        {"qdt", "urn:un:unece:uncefact:data:standard:QualifiedDataType:100"},
        {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
        {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
        {"pdfaid", "http://www.aiim.org/pdfa/ns/id/"},
        {"fx", "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#"},
        {"dc", "http://purl.org/dc/elements/1.1/"},
        {"pdf", "http://ns.adobe.com/pdf/1.3/"},
        {"xmp", "http://ns.adobe.com/xap/1.0/"},
        {"pdfaExtension", "http://www.aiim.org/pdfa/ns/extension/"},
        {"pdfaSchema", "http://www.aiim.org/pdfa/ns/schema#"},
        {"pdfaProperty", "http://www.aiim.org/pdfa/ns/property#"},
        {"svrl", "http://purl.oclc.org/dsdl/svrl"},
    };
    for (const auto &[prefix, uri] : namespaces) {
        xmlXPathRegisterNs(context, reinterpret_cast<const xmlChar *>(prefix),
                           reinterpret_cast<const xmlChar *>(uri));
    }
    const QByteArray query = expression.toUtf8();
    xmlXPathObject *result =
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar *>(query.constData()), context);
    if (result && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            // The string is newly allocated and includes the text of descendant nodes.
            // QString::fromUtf8 copies it, so it can be freed right after.
            xmlChar *text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            values << QString::fromUtf8(reinterpret_cast<const char *>(text));
            xmlFree(text);
        }
    }
    // Accepts null, so a failed evaluation needs no branch. The document goes last because the
    // context and the selected nodes refer to it.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return values;
}

}  // namespace tarvello::testing
