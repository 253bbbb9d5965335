// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/xml_path.h"

#include "tarvello/parser/xml_part.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace tarvello::parser {

namespace {

// Compiles short path texts into XmlPath objects and runs them on libxml2 trees to collect nodes,
// texts or attribute values. The constructor splits a path into steps with alternative names and
// an optional condition, and a condition holds another XmlPath. Evaluation goes step by step from
// a start node; holds runs the inner path on each candidate and compares its texts with a literal
// or an already known business term. xml_path keeps compiled paths for reuse. The prefixes in
// paths come from the fixed table here, not from the document.
struct Prefix {
    const char *prefix;
    const char *ns;
};

constexpr Prefix kPrefixes[] = {
    {"rsm", "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"},
    {"ram", "urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100"},
    {"udt", "urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100"},
    {"qdt", "urn:un:unece:uncefact:data:standard:QualifiedDataType:100"},
    {"cac", "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2"},
    {"cbc", "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"},
};

// The steps of a path, split at the slashes outside a condition.
QList<QStringView> steps_of(QStringView path) {
    QList<QStringView> steps;
    // Keeps slashes in conditions from splitting a step: "a[b/c=d]/e" has the two steps "a[b/c=d]"
    // and "e".
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] == QLatin1Char('[')) {
            ++depth;
        } else if (path[i] == QLatin1Char(']')) {
            --depth;
        } else if (path[i] == QLatin1Char('/') && depth == 0) {
            steps.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    // The last step has no slash after it. Even an empty path yields one step, so the constructor
    // can call last().
    steps.append(path.mid(start));
    return steps;
}

const char *namespace_of(QStringView prefix) {
    for (const Prefix &known : kPrefixes) {
        if (prefix == QLatin1String(known.prefix)) {
            return known.ns;
        }
    }
    return "";  // matches no element
}

// Trims the text and rewrites eight digits in the two named date elements, so "20260131" becomes
// "2026-01-31". Conditions compare against this rewritten form.
QString text_of(const xmlNode *node) {
    const QString text = own_text(node).trimmed();
    const bool date =
        node->name &&
        (std::strcmp(reinterpret_cast<const char *>(node->name), "DateTimeString") == 0 ||
         std::strcmp(reinterpret_cast<const char *>(node->name), "DateString") == 0);
    if (date && text.size() == 8 &&
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); })) {
        return text.left(4) + QLatin1Char('-') + text.mid(4, 2) + QLatin1Char('-') + text.mid(6);
    }
    return text;
}

}  // namespace

// Defined here because it contains a whole XmlPath, while a step only points to its condition.
struct XmlPath::Condition {
    XmlPath left;
    bool negated = false;
    QString wanted;
    int wanted_term = 0;  // "$BT-5": the term read so far
};

XmlPath::XmlPath(QStringView path) {
    QList<QStringView> steps = steps_of(path);
    // A final "@name" selects an attribute and is no step. The path "@name" alone has no steps
    // left and reads the start node's own attribute, which is how a condition can test its
    // candidate.
    if (steps.last().startsWith(QLatin1Char('@'))) {
        attribute_ = steps.takeLast().mid(1).toLatin1();
    }
    for (const QStringView step : steps) {
        const qsizetype open = step.indexOf(QLatin1Char('['));
        const QStringView names = open < 0 ? step : step.left(open);
        Step compiled;
        for (const QStringView name : names.split(QLatin1Char('|'))) {
            const qsizetype colon = name.indexOf(QLatin1Char(':'));
            compiled.names.push_back(
                {namespace_of(name.left(colon)), name.mid(colon + 1).toLatin1()});
        }
        if (open >= 0) {
            // Leaves out both brackets, so the "]" must be the last character of the step. For
            // "a[b=c]" size is 6 and open is 1, which gives three characters from position 2:
            // "b=c".
            const QStringView condition = step.mid(open + 1, step.size() - open - 2);
            const qsizetype equals = condition.indexOf(QLatin1Char('='));
            // The first "=" divides the condition, and a "!" just before it is cut from the left
            // side: "b!=c" gives path "b", negated, wanted "c".
            const bool negated = equals > 0 && condition[equals - 1] == QLatin1Char('!');
            const QStringView wanted = condition.mid(equals + 1);
            compiled.condition.reset(new Condition{
                XmlPath(condition.left(negated ? equals - 1 : equals)), negated, wanted.toString(),
                wanted.startsWith(QLatin1String("$BT-")) ? wanted.mid(4).toInt() : 0});
        }
        steps_.push_back(std::move(compiled));
    }
}

// Defaulted in this file, where Condition is complete and can be deleted.
XmlPath::~XmlPath() = default;
XmlPath::XmlPath(XmlPath &&) noexcept = default;

bool XmlPath::holds(const xmlNode *node, const Condition &condition,
                    const BusinessTerms &known) const {
    const QString wanted =
        condition.wanted_term ? known.value(condition.wanted_term) : condition.wanted;
    // One equal text among several is enough. Negation turns the whole result round, so "b!=c"
    // holds only if no "b" equals "c", and also if there is no "b" at all.
    const bool found = condition.left.texts(node, known).contains(wanted);
    return condition.negated ? !found : found;
}

QList<const xmlNode *> XmlPath::nodes(const xmlNode *from, const BusinessTerms &known) const {
    // `from` must not be null. A path without steps returns it unchanged.
    QList<const xmlNode *> nodes{from};
    for (const Step &step : steps_) {
        QList<const xmlNode *> next;
        for (const xmlNode *node : nodes) {
            for (const xmlNode *child = node->children; child; child = child->next) {
                // The local name first: siblings share the namespace.
                const bool named =
                    child->type == XML_ELEMENT_NODE &&
                    std::any_of(step.names.begin(), step.names.end(), [child](const Name &name) {
                        return std::strcmp(reinterpret_cast<const char *>(child->name),
                                           name.local.constData()) == 0 &&
                               is_element(child, name.ns, name.local.constData());
                    });
                if (named && (!step.condition || holds(child, *step.condition, known))) {
                    next.append(child);
                }
            }
        }
        // The matches of one step are the starting points of the next. Once a step finds nothing,
        // the list stays empty to the end.
        nodes.swap(next);
    }
    return nodes;
}

QStringList XmlPath::texts(const xmlNode *from, const BusinessTerms &known) const {
    QStringList texts;
    for (const xmlNode *node : nodes(from, known)) {
        if (attribute_.isEmpty()) {
            // A node without text still adds an empty entry, whereas one that lacks the wanted
            // attribute adds none.
            texts.append(text_of(node));
        } else if (xmlHasProp(node, reinterpret_cast<const xmlChar *>(attribute_.constData()))) {
            texts.append(attribute(node, attribute_.constData()).trimmed());
        }
    }
    return texts;
}

// The key is the pointer, not the characters, so `path` must keep its address and content for as
// long as the program runs, as a string literal does.
const XmlPath &xml_path(const char *path) {
    static std::mutex guard;
    static std::unordered_map<const char *, XmlPath> paths;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = paths.find(path);
    if (found == paths.end()) {
        found = paths.emplace(path, XmlPath(QString::fromLatin1(path))).first;
    }
    // The reference stays valid after the lock is released: unordered_map does not move its
    // elements when it grows, and no entry is ever removed.
    return found->second;
}

// Reverses the table lookup, for example to "cbc:ID"; a name from an unlisted namespace comes back
// without a prefix.
QString prefixed_name(QStringView ns, QStringView local) {
    for (const Prefix &known : kPrefixes) {
        if (ns == QLatin1String(known.ns)) {
            return QLatin1String(known.prefix) + QLatin1Char(':') + local.toString();
        }
    }
    return local.toString();
}

}  // namespace tarvello::parser
