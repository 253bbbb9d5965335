// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <memory>
#include <string>

namespace tarvello::facturx {

struct XmlDocFree {
    void operator()(xmlDoc *doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// Parses XML that may come from anywhere: no network, no entity expansion, no
// DTD loading, and a document with a DOCTYPE is refused. Keeps every text and
// white-space node. Throws std::runtime_error with a German text that names
// the line of the fault.
XmlDoc parse_xml(const QByteArray &bytes);

// The XML declaration (version 1.0, UTF-8) and the root element in UTF-8, as
// the tree holds it; `indent` lays out element-only content on lines of their own.
QByteArray serialise_root(xmlDoc *doc, bool indent = false);

// Whether `node` is the element `name` of namespace `ns`, whatever its prefix.
bool is_element(const xmlNode *node, const char *ns, const char *name);
// The first direct child element `name` of namespace `ns`, or null.
xmlNode *child_element(xmlNode *parent, const char *ns, const char *name);

// Whether the words naming a value take a verb in the plural ("Die
// Zahlungsbedingungen enthalten").
enum class GrammaticalNumber { Singular, Plural };

// `text` as UTF-8 for an XML text or attribute node. Throws std::runtime_error
// with a German text when it holds a character XML 1.0 cannot carry (most
// control characters); `what` names the value in that text.
std::string xml_text(const QString &text, const QString &what,
                     GrammaticalNumber number = GrammaticalNumber::Singular);

// `text` without the characters XML 1.0 cannot carry.
QString without_non_xml_characters(const QString &text);

inline const xmlChar *xml_chars(const char *text) {
    return reinterpret_cast<const xmlChar *>(text);
}
inline const xmlChar *xml_chars(const std::string &text) {
    return reinterpret_cast<const xmlChar *>(text.c_str());
}

}  // namespace tarvello::facturx
