// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The XML parts of Word and Excel files, parsed as untrusted input: nothing
// is loaded from the network or from other files, no entity is expanded, and
// a part with a document type declaration is refused.

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

#include <functional>
#include <memory>

namespace tarvello::parser {

inline constexpr const char *WORD_NAMESPACE =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char *SHEET_NAMESPACE =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char *RELATIONSHIP_NAMESPACE =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char *PACKAGE_RELATIONSHIP_NAMESPACE =
    "http://schemas.openxmlformats.org/package/2006/relationships";

class XmlPart {
public:
    // Throws ImportError naming `file` and `part` when the bytes are not
    // well-formed XML or declare a document type.
    XmlPart(const QByteArray &bytes, const QString &file, const QString &part);

    xmlNode *root() const { return xmlDocGetRootElement(document_.get()); }

private:
    struct Free {
        void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
    };
    std::unique_ptr<xmlDoc, Free> document_;
};

// Whether `node` is the element `name` of namespace `ns`.
bool is_element(const xmlNode *node, const char *ns, const char *name);

// The child elements of `node` named `name` in `ns`, in order.
void for_each_child(const xmlNode *node, const char *ns, const char *name,
                    const std::function<void(xmlNode *)> &visit);

// The first such child, or null.
xmlNode *first_child(const xmlNode *node, const char *ns, const char *name);

// The text and CDATA directly inside `node`, as UTF-8 decoded text.
QString own_text(const xmlNode *node);

// An attribute without namespace (or with `ns`), or empty text.
QString attribute(const xmlNode *node, const char *name, const char *ns = nullptr);

}  // namespace tarvello::parser
