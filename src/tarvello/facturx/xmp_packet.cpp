// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/xmp_packet.h"

#include "tarvello/facturx/profile.h"
#include "tarvello/facturx/xml_document.h"

#include <libxml/xmlsave.h>

namespace tarvello::facturx {

namespace {

// Builds the XMP packet as a libxml2 tree and writes it out as bytes. The XmpWriter constructor
// lays down the frame: the xmpmeta root, rdf:RDF inside it and the xpacket instructions around it.
// write() then adds one rdf:Description per schema, fills in the values that are not empty,
// removes descriptions left without children and serialises the whole document. The helpers share
// rdf_ and rdf_root_, which point into the tree owned by doc_.
constexpr const char *RDF_NS = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
// Used both to bind the fx prefix and as the namespaceURI in the extension schema; the two must be
// the same string, or the description would not cover the fx: properties.
constexpr const char *FX_NS = "urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#";

struct FxProperty {
    const char *name;
    const char *description;
};
// One row for each fx: property that write() sets. The names must match those given to simple()
// there, so a property added in one place needs its counterpart in the other.
constexpr FxProperty FX_PROPERTIES[] = {
    {"DocumentFileName", "The name of the embedded XML document"},
    {"DocumentType", "The type of the hybrid document in capital letters, e.g. INVOICE or ORDER"},
    {"Version", "The actual version of the standard applying to the embedded XML document"},
    {"ConformanceLevel", "The conformance level of the embedded XML document"},
};

class XmpWriter {
public:
    XmpWriter() : doc_(xmlNewDoc(xml_chars("1.0"))) {
        xmlNode *meta = xmlNewDocNode(doc_.get(), nullptr, xml_chars("xmpmeta"), nullptr);
        // A namespace declaration hangs on a node, so the root is created without one first and
        // bound to the x prefix afterwards.
        xmlSetNs(meta, xmlNewNs(meta, xml_chars("adobe:ns:meta/"), xml_chars("x")));
        xmlDocSetRootElement(doc_.get(), meta);
        // Declared on the root, so that every rdf: element and attribute below can use this one
        // declaration.
        rdf_ = xmlNewNs(meta, xml_chars(RDF_NS), xml_chars("rdf"));
        rdf_root_ = xmlNewChild(meta, rdf_, xml_chars("RDF"), nullptr);
        // The xpacket instructions are siblings of the root, one before and one after it, so the
        // root must already be in the document. The three escaped bytes in begin are U+FEFF in
        // UTF-8.
        xmlAddPrevSibling(
            meta, xmlNewDocPI(doc_.get(), xml_chars("xpacket"),
                              xml_chars("begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"")));
        xmlAddNextSibling(meta,
                          xmlNewDocPI(doc_.get(), xml_chars("xpacket"), xml_chars("end=\"w\"")));
    }

    QByteArray write(const DocumentInfo &info) {
        const Profile &profile = en16931_profile();
        xmlNs *pdfaid = nullptr;
        xmlNode *id = description("http://www.aiim.org/pdfa/ns/id/", "pdfaid", &pdfaid);
        simple(id, pdfaid, "part", QStringLiteral("3"));
        simple(id, pdfaid, "conformance", QStringLiteral("B"));

        xmlNs *dc = nullptr;
        xmlNode *dublin_core = description("http://purl.org/dc/elements/1.1/", "dc", &dc);
        language_alternative(dublin_core, dc, "title", info.title);
        // simple() would skip an empty author but leave dc:creator and rdf:Seq standing, and
        // drop_empty_descriptions() would then take the description for a filled one. Hence the
        // test before the containers are made.
        if (!info.author.isEmpty()) {
            xmlNode *seq = xmlNewChild(xmlNewChild(dublin_core, dc, xml_chars("creator"), nullptr),
                                       rdf_, xml_chars("Seq"), nullptr);
            simple(seq, rdf_, "li", info.author);
        }
        language_alternative(dublin_core, dc, "description", info.subject);

        xmlNs *pdf = nullptr;
        xmlNode *adobe_pdf = description("http://ns.adobe.com/pdf/1.3/", "pdf", &pdf);
        simple(adobe_pdf, pdf, "Producer", info.producer);
        simple(adobe_pdf, pdf, "Keywords", info.keywords);

        xmlNs *xmp = nullptr;
        xmlNode *basic = description("http://ns.adobe.com/xap/1.0/", "xmp", &xmp);
        simple(basic, xmp, "CreatorTool", info.creator);
        simple(basic, xmp, "CreateDate", info.creation_date);
        simple(basic, xmp, "ModifyDate", info.modification_date);
        // DocumentInfo has no separate date for the metadata, so the modification date serves for
        // both.
        simple(basic, xmp, "MetadataDate", info.modification_date);

        xmlNs *fx = nullptr;
        xmlNode *facturx = description(FX_NS, "fx", &fx);
        simple(facturx, fx, "DocumentType", QStringLiteral("INVOICE"));
        simple(facturx, fx, "DocumentFileName", QString::fromLatin1(profile.attachment_name));
        simple(facturx, fx, "Version", QStringLiteral("1.0"));
        simple(facturx, fx, "ConformanceLevel", QString::fromLatin1(profile.xmp_conformance));

        write_extension_schema();
        // Has to run after all values are in, since a description starts out without children.
        // Only the dc, pdf and xmp ones can end up empty; the others get fixed values.
        drop_empty_descriptions();

        xmlBuffer *buffer = xmlBufferCreate();
        // Here the whole document is saved, not just the root, because the xpacket instructions
        // lie outside the root. Without the XML declaration the packet begins with the opening
        // xpacket instruction.
        xmlSaveCtxt *save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_FORMAT);
        xmlSaveDoc(save, doc_.get());
        xmlSaveClose(save);
        QByteArray packet(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                          xmlBufferLength(buffer));
        xmlBufferFree(buffer);
        return packet;
    }

private:
    // An rdf:Description of the document for one schema, which declares its prefix.
    xmlNode *description(const char *ns_uri, const char *prefix, xmlNs **ns) {
        // The node comes first because the new namespace is declared on it. `ns` receives a
        // pointer owned by that node, so it must not be used once the node is freed. The empty
        // rdf:about stands for the document that holds the packet.
        xmlNode *node = xmlNewChild(rdf_root_, rdf_, xml_chars("Description"), nullptr);
        xmlNewNsProp(node, rdf_, xml_chars("about"), xml_chars(""));
        *ns = xmlNewNs(node, xml_chars(ns_uri), xml_chars(prefix));
        return node;
    }

    // Adds nothing for an empty value. The name also appears in the error text when the value
    // holds a character XML cannot carry.
    void simple(xmlNode *parent, xmlNs *ns, const char *name, const QString &value) {
        if (!value.isEmpty()) {
            const std::string utf8 =
                xml_text(value, QStringLiteral("Die PDF-Angabe %1").arg(QString::fromLatin1(name)));
            // xmlNewTextChild escapes the text, so an ampersand as in "A & B" arrives intact;
            // xmlNewChild would read it as the start of an entity reference.
            xmlNewTextChild(parent, ns, xml_chars(name), xml_chars(utf8));
        }
    }

    // Nests the value as rdf:li in rdf:Alt in the named element, marked x-default as the text for
    // readers without a matching language. An empty value returns before any container exists, so
    // the description can still count as empty.
    void language_alternative(xmlNode *parent, xmlNs *ns, const char *name, const QString &value) {
        if (value.isEmpty()) {
            return;
        }
        xmlNode *alt = xmlNewChild(xmlNewChild(parent, ns, xml_chars(name), nullptr), rdf_,
                                   xml_chars("Alt"), nullptr);
        // The string from xml_text is a temporary that lives until the end of this statement;
        // libxml2 copies the text into the node before then.
        xmlNode *item = xmlNewTextChild(
            alt, rdf_, xml_chars("li"),
            xml_chars(xml_text(
                value, QStringLiteral("Die PDF-Angabe %1").arg(QString::fromLatin1(name)))));
        xmlNodeSetLang(item, xml_chars("x-default"));
    }

    // A schema whose values are all empty leaves no trace in the packet.
    void drop_empty_descriptions() {
        xmlNode *node = rdf_root_->children;
        while (node) {
            // Taken before the node may be freed, as its next pointer is gone afterwards.
            xmlNode *next = node->next;
            // Namespace declarations and the rdf:about attribute are not child elements, so a
            // description holding nothing else counts as empty.
            if (xmlFirstElementChild(node) == nullptr) {
                xmlUnlinkNode(node);
                xmlFreeNode(node);
            }
            node = next;
        }
    }

    // parseType="Resource" lets the properties stand directly inside rdf:li, without an
    // rdf:Description nested in it.
    xmlNode *resource_item(xmlNode *parent) {
        xmlNode *item = xmlNewChild(parent, rdf_, xml_chars("li"), nullptr);
        xmlNewNsProp(item, rdf_, xml_chars("parseType"), xml_chars("Resource"));
        return item;
    }

    // The PDF/A description of the fx: schema, which PDF/A requires for any
    // schema outside its predefined ones.
    void write_extension_schema() {
        xmlNs *extension = nullptr;
        xmlNode *holder =
            description("http://www.aiim.org/pdfa/ns/extension/", "pdfaExtension", &extension);
        // Both extra prefixes are declared on the holder, so the schema entry and all its property
        // entries below can use them.
        xmlNs *schema_ns = xmlNewNs(holder, xml_chars("http://www.aiim.org/pdfa/ns/schema#"),
                                    xml_chars("pdfaSchema"));
        xmlNs *property_ns = xmlNewNs(holder, xml_chars("http://www.aiim.org/pdfa/ns/property#"),
                                      xml_chars("pdfaProperty"));
        xmlNode *bag = xmlNewChild(xmlNewChild(holder, extension, xml_chars("schemas"), nullptr),
                                   rdf_, xml_chars("Bag"), nullptr);
        xmlNode *schema = resource_item(bag);
        simple(schema, schema_ns, "schema", QStringLiteral("Factur-X PDFA Extension Schema"));
        simple(schema, schema_ns, "namespaceURI", QString::fromLatin1(FX_NS));
        simple(schema, schema_ns, "prefix", QStringLiteral("fx"));
        xmlNode *seq = xmlNewChild(xmlNewChild(schema, schema_ns, xml_chars("property"), nullptr),
                                   rdf_, xml_chars("Seq"), nullptr);
        for (const FxProperty &property : FX_PROPERTIES) {
            xmlNode *item = resource_item(seq);
            simple(item, property_ns, "name", QString::fromLatin1(property.name));
            simple(item, property_ns, "valueType", QStringLiteral("Text"));
            simple(item, property_ns, "category", QStringLiteral("external"));
            simple(item, property_ns, "description", QString::fromLatin1(property.description));
        }
    }

    XmlDoc doc_;
    xmlNs *rdf_ = nullptr;
    xmlNode *rdf_root_ = nullptr;
};

}  // namespace

// Each packet gets a fresh writer, because a second write() on the same tree would append every
// description again.
QByteArray facturx_xmp_packet(const DocumentInfo &info) { return XmpWriter().write(info); }

}  // namespace tarvello::facturx
