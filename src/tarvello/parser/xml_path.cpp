// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/xml_path.h"

#include "tarvello/parser/xml_part.h"

#include <algorithm>
#include <cstring>

namespace tarvello::parser {

namespace {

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
    steps.append(path.mid(start));
    return steps;
}

bool has_name(const xmlNode *node, QStringView names) {
    for (const QStringView name : names.split(QLatin1Char('|'))) {
        const qsizetype colon = name.indexOf(QLatin1Char(':'));
        const QByteArray prefix = name.left(colon).toLatin1();
        const QByteArray local = name.mid(colon + 1).toLatin1();
        for (const Prefix &known : kPrefixes) {
            if (prefix == known.prefix && is_element(node, known.ns, local.constData())) {
                return true;
            }
        }
    }
    return false;
}

bool holds(const xmlNode *node, QStringView condition, const BusinessTerms &known) {
    const qsizetype equals = condition.indexOf(QLatin1Char('='));
    const bool negated = equals > 0 && condition[equals - 1] == QLatin1Char('!');
    const QStringView left = condition.left(negated ? equals - 1 : equals);
    QString wanted = condition.mid(equals + 1).toString();
    if (wanted.startsWith(QLatin1String("$BT-"))) {
        wanted = known.value(wanted.mid(4).toInt());
    }
    const bool found = select_texts(node, left, known).contains(wanted);
    return negated ? !found : found;
}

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

QList<const xmlNode *> select_nodes(const xmlNode *from, QStringView path,
                                    const BusinessTerms &known) {
    QList<const xmlNode *> nodes{from};
    for (const QStringView step : steps_of(path)) {
        const qsizetype open = step.indexOf(QLatin1Char('['));
        const QStringView names = open < 0 ? step : step.left(open);
        const QStringView condition =
            open < 0 ? QStringView() : step.mid(open + 1, step.size() - open - 2);
        QList<const xmlNode *> next;
        for (const xmlNode *node : nodes) {
            for (const xmlNode *child = node->children; child; child = child->next) {
                if (has_name(child, names) &&
                    (condition.isEmpty() || holds(child, condition, known))) {
                    next.append(child);
                }
            }
        }
        nodes = next;
    }
    return nodes;
}

QString prefixed_name(QStringView ns, QStringView local) {
    for (const Prefix &known : kPrefixes) {
        if (ns == QLatin1String(known.ns)) {
            return QLatin1String(known.prefix) + QLatin1Char(':') + local.toString();
        }
    }
    return local.toString();
}

QStringList select_texts(const xmlNode *from, QStringView path, const BusinessTerms &known) {
    const QStringView last = steps_of(path).last();
    const bool attribute_step = last.startsWith(QLatin1Char('@'));
    const QStringView element_path =
        attribute_step ? path.left(qMax<qsizetype>(path.size() - last.size() - 1, 0)) : path;
    const QList<const xmlNode *> nodes = element_path.isEmpty()
                                             ? QList<const xmlNode *>{from}
                                             : select_nodes(from, element_path, known);
    QStringList texts;
    for (const xmlNode *node : nodes) {
        if (attribute_step) {
            const QByteArray name = last.mid(1).toLatin1();
            if (xmlHasProp(node, reinterpret_cast<const xmlChar *>(name.constData()))) {
                texts.append(attribute(node, name.constData()).trimmed());
            }
        } else {
            texts.append(text_of(node));
        }
    }
    return texts;
}

}  // namespace tarvello::parser
