// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/xml_part.h"

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <limits>
#include <new>

namespace tarvello::parser {

namespace {

// No part of an office file may pull in anything from outside it.
xmlParserInputPtr refuse_external_entity(const char *, const char *, xmlParserCtxtPtr) {
    // Null tells libxml2 that the entity could not be loaded. The loader is set for the whole
    // process, not just for XmlPart.
    return nullptr;
}

// Lets the constructor tell a stop at a document type from other parse failures. It is per thread,
// so parallel parses do not disturb each other.
thread_local bool doctype_seen = false;

// Stops the parser at the document type declaration, before any entity of an
// internal subset is read.
void stop_at_doctype(void *context, const xmlChar *, const xmlChar *, const xmlChar *) {
    doctype_seen = true;
    // The cast holds because libxml2 passes the parser context itself as user data unless told
    // otherwise.
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

void ignore_message(void *, const char *, ...) {}

struct ContextFree {
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

// Parses into document_ and then sorts failures in a fixed order: out of memory, document type,
// malformed. Once it returns, root() is not null.
XmlPart::XmlPart(const QByteArray &bytes, const QString &file, const QString &part) {
    // A static local is initialised once even when several threads build their first part
    // together, so the global libxml2 hooks are set a single time.
    static const bool configured = [] {
        xmlSetExternalEntityLoader(refuse_external_entity);
        xmlSetGenericErrorFunc(nullptr, ignore_message);
        return true;
    }();
    (void)configured;
    const std::string malformed = "Die Datei " + quoted_name(file) + " ist beschädigt: Der Teil " +
                                  quoted_name(part) + " ist kein gültiges XML.";
    // libxml2 takes the size as an int; a larger array would be cut by the cast below.
    if (bytes.size() > std::numeric_limits<int>::max()) {
        throw ImportError(malformed);
    }
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) {
        throw std::bad_alloc();
    }
    context->sax->internalSubset = stop_at_doctype;
    doctype_seen = false;
    // Clears what an earlier parse on this thread left behind, since an old memory error would
    // otherwise be blamed on this one.
    xmlResetLastError();
    document_.reset(xmlCtxtReadMemory(
        context.get(), bytes.constData(), int(bytes.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES));
    // libxml2 reports running out of memory as a parse error, not always
    // in the parser's own record.
    const xmlError *last = xmlGetLastError();
    // Comes first so that a lack of memory is not reported as a damaged file.
    if (context->errNo == XML_ERR_NO_MEMORY || context->lastError.code == XML_ERR_NO_MEMORY ||
        (last && last->code == XML_ERR_NO_MEMORY)) {
        document_.reset();
        throw std::bad_alloc();
    }
    // Must precede the general check: stopping the parser also leaves the document incomplete, and
    // the user would get the less exact message.
    if (doctype_seen) {
        document_.reset();
        throw ImportError("Die Datei " + quoted_name(file) + " ist beschädigt: Der Teil " +
                          quoted_name(part) + " enthält eine Dokumenttyp-Deklaration.");
    }
    if (!document_ || !context->wellFormed || !root() || document_->intSubset ||
        document_->extSubset) {
        document_.reset();
        throw ImportError(malformed);
    }
}

// Compares the namespace URI and not the prefix, so files may choose any prefix. An element
// without a namespace never matches.
bool is_element(const xmlNode *node, const char *ns, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char *>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

void for_each_child(const xmlNode *node, const char *ns, const char *name,
                    const std::function<void(xmlNode *)> &visit) {
    // A null node has no children to visit, so a first_child result can be passed in unchecked.
    // The visitor must not unlink or free the child, as its next pointer is read afterwards.
    for (xmlNode *child = node ? node->children : nullptr; child; child = child->next) {
        if (is_element(child, ns, name)) {
            visit(child);
        }
    }
}

xmlNode *first_child(const xmlNode *node, const char *ns, const char *name) {
    for (xmlNode *child = node ? node->children : nullptr; child; child = child->next) {
        if (is_element(child, ns, name)) {
            return child;
        }
    }
    return nullptr;
}

QString own_text(const xmlNode *node) {
    QByteArray bytes;
    // Text may be split over several nodes: "a<![CDATA[b]]>c" has three and gives "abc". Text
    // inside child elements is left out.
    for (const xmlNode *child = node ? node->children : nullptr; child; child = child->next) {
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
            child->content) {
            bytes.append(reinterpret_cast<const char *>(child->content));
        }
    }
    return QString::fromUtf8(bytes);
}

QString attribute(const xmlNode *node, const char *name, const char *ns) {
    // Without `ns` only attributes that have no namespace are found, so "id" and "r:id" stay
    // distinct.
    xmlChar *value = ns ? xmlGetNsProp(node, reinterpret_cast<const xmlChar *>(name),
                                       reinterpret_cast<const xmlChar *>(ns))
                        : xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value) {
        return {};
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    // libxml2 returns its own copy of the value, which the caller must free.
    xmlFree(value);
    return text;
}

}  // namespace tarvello::parser
