// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/xml_document.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <QList>

#include <cstring>
#include <stdexcept>

namespace tarvello::facturx {

namespace {

// Turns bytes into a libxml2 tree and back, and holds the helpers that search and fill such a
// tree. parse_xml hands out an owning XmlDoc; the nodes that child_element returns point into that
// tree and die with it. xml_text and without_non_xml_characters share one character test,
// allowed_in_xml: the first throws on a character that fails it, the second drops the character.
struct ParserContextFree {
    void operator()(xmlParserCtxt *context) const { xmlFreeParserCtxt(context); }
};

std::runtime_error parse_failure(const QString &detail) {
    return std::runtime_error(
        QStringLiteral("CII-XML ist nicht wohlgeformt: %1").arg(detail).toStdString());
}

// Below 0x20 only tab, line feed and carriage return pass, so 0x0B fails. The gaps between the
// ranges shut out the surrogates 0xD800 to 0xDFFF as well as 0xFFFE and 0xFFFF.
bool allowed_in_xml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

XmlDoc parse_xml(const QByteArray &bytes) {
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context) {
        throw parse_failure(QStringLiteral("kein Speicher für den XML-Leser."));
    }
    // NOERROR and NOWARNING only keep libxml2 from printing; the fault is still recorded in the
    // context, which must therefore outlive the reading of its last error below. XML_PARSE_NOENT
    // stays unset, because setting it would turn entity substitution on.
    XmlDoc doc(xmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()), nullptr,
                                 nullptr,
                                 XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!doc) {
        const xmlError *error = xmlCtxtGetLastError(context.get());
        if (error && error->message) {
            throw parse_failure(QStringLiteral("Zeile %1: %2")
                                    .arg(error->line)
                                    .arg(QString::fromUtf8(error->message).trimmed()));
        }
        throw parse_failure(QStringLiteral("das Dokument ist leer."));
    }
    // A DOCTYPE gives the tree an internal subset even when it has no declarations in brackets, so
    // this test catches both forms.
    if (xmlGetIntSubset(doc.get()) != nullptr) {
        throw parse_failure(QStringLiteral("eine DOCTYPE-Angabe ist nicht erlaubt."));
    }
    if (xmlDocGetRootElement(doc.get()) == nullptr) {
        throw parse_failure(QStringLiteral("das Dokument hat kein Wurzelelement."));
    }
    return doc;
}

// Saves only the root's subtree, so comments and processing instructions outside the root are left
// out. The declaration is put in front by hand, which is why the save runs with XML_SAVE_NO_DECL.
QByteArray serialise_root(xmlDoc *doc, bool indent) {
    xmlBuffer *buffer = xmlBufferCreate();
    xmlSaveCtxt *save =
        xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL | (indent ? XML_SAVE_FORMAT : 0));
    xmlSaveTree(save, xmlDocGetRootElement(doc));
    // Closing flushes the save context into the buffer, so it has to come before the content is
    // read.
    xmlSaveClose(save);
    QByteArray result("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    result.append(reinterpret_cast<const char *>(xmlBufferContent(buffer)),
                  xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    return result;
}

// Compares the namespace URI, not the prefix; an element without a namespace never matches.
bool is_element(const xmlNode *node, const char *ns, const char *name) {
    return node && node->type == XML_ELEMENT_NODE && node->ns && node->ns->href &&
           std::strcmp(reinterpret_cast<const char *>(node->ns->href), ns) == 0 &&
           std::strcmp(reinterpret_cast<const char *>(node->name), name) == 0;
}

// A null parent gives null, so lookups can be nested without a test at each level.
xmlNode *child_element(xmlNode *parent, const char *ns, const char *name) {
    for (xmlNode *child = parent ? parent->children : nullptr; child; child = child->next) {
        if (is_element(child, ns, name)) {
            return child;
        }
    }
    return nullptr;
}

QString without_non_xml_characters(const QString &text) {
    QList<char32_t> kept;
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF is judged as one code point and
    // not as two forbidden halves.
    for (const char32_t c : text.toUcs4()) {
        if (allowed_in_xml(c)) {
            kept.push_back(c);
        }
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

std::string xml_text(const QString &text, const QString &what, GrammaticalNumber number) {
    for (const char32_t c : text.toUcs4()) {
        if (!allowed_in_xml(c)) {
            const QString contains = number == GrammaticalNumber::Plural
                                         ? QStringLiteral("enthalten")
                                         : QStringLiteral("enthält");
            // The code point is shown in upper-case hex with at least four digits: 0x7 becomes
            // U+0007.
            throw std::runtime_error(
                QStringLiteral("%1 %2 ein Steuerzeichen (U+%3), das eine E-Rechnung nicht "
                               "aufnehmen kann. Bitte das Zeichen entfernen.")
                    .arg(what, contains,
                         QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')))
                    .toStdString());
        }
    }
    return text.toStdString();
}

}  // namespace tarvello::facturx
