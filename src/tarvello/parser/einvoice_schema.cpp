// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_schema.h"

#include "tarvello/io/xml_schema.h"
#include "tarvello/parser/xml_part.h"
#include "tarvello/parser/xml_path.h"

#include <QRegularExpression>

#include <stdexcept>

namespace tarvello::parser {

namespace {

// The `qrc:` addresses point into the resources built into the program, so checking an invoice
// needs no schema file on disk.
constexpr const char *kCiiSchema = "qrc:/quittora/facturx-xsd/Factur-X_1.07.3_EN16931.xsd";
constexpr const char *kUblInvoiceSchema = "qrc:/quittora/ubl-2.1/maindoc/UBL-Invoice-2.1.xsd";
constexpr const char *kUblCreditNoteSchema = "qrc:/quittora/ubl-2.1/maindoc/UBL-CreditNote-2.1.xsd";
// A broken file may break the schema everywhere; the first faults say enough.
constexpr int kReportedFaults = 10;
// Counted in QString units (UTF-16): a value of 40 is shown whole, one of 41 is cut to its first
// 40 plus an ellipsis.
constexpr qsizetype kShownValue = 40;

const QString kRule = QStringLiteral("XSD");

QString quoted(const QString &text) { return QStringLiteral("„") + text + QStringLiteral("“"); }

// An element without a namespace keeps its bare name; any other goes through prefixed_name(), as
// the names in expected_names() do, so both parts of a message spell elements alike.
QString name_of(const xmlNode *node) {
    const QString local = QString::fromUtf8(reinterpret_cast<const char *>(node->name));
    if (!node->ns || !node->ns->href) {
        return local;
    }
    return prefixed_name(QString::fromUtf8(reinterpret_cast<const char *>(node->ns->href)), local);
}

QString shown_value(const xmlNode *node) {
    // For an element libxml2 joins the text of all its descendants, for an attribute it returns
    // the value. The buffer belongs to the caller, so it is freed once the QString holds its own
    // copy.
    xmlChar *content = xmlNodeGetContent(node);
    QString value = QString::fromUtf8(reinterpret_cast<const char *>(content)).trimmed();
    xmlFree(content);
    if (value.size() > kShownValue) {
        value = value.left(kShownValue) + QStringLiteral("…");
    }
    return quoted(value);
}

// The elements libxml2 expected instead, as these paths name them.
QString expected_names(const QString &message) {
    // Taken from libxml2's English wording. For "Expected is one of ( {urn:x}A, {urn:x}B )." the
    // first pattern captures the text between the parentheses, the second then yields the pairs
    // urn:x/A and urn:x/B.
    static const QRegularExpression expected(QStringLiteral("Expected is (?:one of )?\\((.*)\\)"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression name(QStringLiteral("\\{([^}]*)\\}([\\w.-]+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch list = expected.match(message);
    // Many faults carry no such list; the empty result makes fault_text() leave out the "erwartet
    // wird" clause.
    if (!list.hasMatch()) {
        return {};
    }
    QStringList names;
    auto found = name.globalMatch(list.captured(1));
    // A content model can allow dozens of elements; five are enough for a readable sentence, and
    // the rest are dropped without a hint.
    while (found.hasNext() && names.size() < 5) {
        const QRegularExpressionMatch one = found.next();
        names.append(quoted(prefixed_name(one.capturedView(1), one.capturedView(2))));
    }
    return names.join(QStringLiteral(" oder "));
}

// libxml2 names the attribute of a fault on the element in its text only.
QString attribute_named(const QString &message) {
    static const QRegularExpression named(QStringLiteral("attribute '([^']*)'"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // Without a match the capture is empty, so fault_text() can call this for every fault,
    // whatever its kind.
    return named.match(message).captured(1);
}

// The range test relies on the order of libxml2's error enum, where the codes for datatypes and
// for facets such as length, bounds and pattern lie between these two. The single codes add
// attribute values, fixed values and elements whose type allows no content or no child elements.
bool is_value_fault(int code) {
    return (code >= XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1 &&
            code <= XML_SCHEMAV_CVC_ENUMERATION_VALID) ||
           code == XML_SCHEMAV_CVC_ATTRIBUTE_3 || code == XML_SCHEMAV_CVC_ELT_5_2_2_1 ||
           code == XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1 || code == XML_SCHEMAV_CVC_COMPLEX_TYPE_2_2;
}

// Turns one fault into a German sentence: it finds the element concerned, prepares the name parts,
// then picks the wording by error code. Codes without wording of their own end in the last return,
// which quotes libxml2's message.
QString fault_text(const io::SchemaFault &fault) {
    const xmlNode *node = fault.node;
    // A fault can sit on an attribute node. The sentence still needs the element that carries it,
    // which is the attribute's parent, while `node` stays the source of the attribute's name and
    // value.
    const bool on_attribute = node && node->type == XML_ATTRIBUTE_NODE;
    const xmlNode *element = on_attribute ? node->parent : node;
    const QString where = QStringLiteral("Zeile %1: ").arg(fault.line);
    // Must come before name_of(), which dereferences the node. A fault without a node, or on
    // something other than an element, can only be described by its line and the raw message.
    if (!element || element->type != XML_ELEMENT_NODE) {
        return where + QStringLiteral("Die Datei entspricht nicht dem Schema (") + fault.message +
               QStringLiteral(").");
    }
    const QString name = quoted(name_of(element));
    const QString attribute =
        quoted(on_attribute ? QString::fromUtf8(reinterpret_cast<const char *>(node->name))
                            : attribute_named(fault.message));
    const QString expected = expected_names(fault.message);
    const QString expecting =
        expected.isEmpty() ? QString() : QStringLiteral("; erwartet wird ") + expected;
    switch (fault.code) {
        case XML_SCHEMAV_ELEMENT_CONTENT:
            // libxml2 uses one code for two situations, and only the text tells them apart: with a
            // missing child the node is the incomplete parent, otherwise it is the element that
            // stands in the wrong place.
            if (fault.message.contains(QLatin1String("Missing child"))) {
                return where + QStringLiteral("Im Element ") + name +
                       QStringLiteral(" fehlt ein Pflichtelement") + expecting + QLatin1Char('.');
            }
            return where + QStringLiteral("Das Element ") + name +
                   QStringLiteral(" ist hier nicht erlaubt") + expecting + QLatin1Char('.');
        case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_1:
        case XML_SCHEMAV_CVC_COMPLEX_TYPE_3_2_2:
            return where + QStringLiteral("Das Attribut ") + attribute +
                   QStringLiteral(" ist am Element ") + name + QStringLiteral(" nicht erlaubt.");
        // The missing attribute has no node, so its name is found only in the message, which is
        // therefore quoted.
        case XML_SCHEMAV_CVC_COMPLEX_TYPE_4:
            return where + QStringLiteral("Am Element ") + name +
                   QStringLiteral(" fehlt ein Pflichtattribut (") + fault.message +
                   QStringLiteral(").");
        case XML_SCHEMAV_CVC_ELT_1:
            return where + QStringLiteral("Das Wurzelelement ") + name +
                   QStringLiteral(" passt nicht zum Schema.");
        default:
            break;
    }
    if (is_value_fault(fault.code)) {
        // `node` rather than `element` is passed, so a fault on an attribute shows the attribute's
        // value and not the text of the element around it.
        return where + QStringLiteral("Der Wert ") + shown_value(node) +
               (on_attribute
                    ? QStringLiteral(" des Attributs ") + attribute + QStringLiteral(" am Element ")
                    : QStringLiteral(" des Elements ")) +
               name + QStringLiteral(" ist nicht zulässig.");
    }
    return where + QStringLiteral("Das Element ") + name +
           QStringLiteral(" entspricht nicht dem Schema (") + fault.message + QStringLiteral(").");
}

// The rule name goes into the finding twice, as its identifier and as the start of its text, for
// example "XSD: Zeile 12: …".
RuleFinding finding(const QString &text) { return {kRule, kRule + QStringLiteral(": ") + text}; }

}  // namespace

QList<RuleFinding> schema_findings(const xmlNode *root, const EInvoice &invoice) {
    // An empty list from here means "not checked" rather than "valid"; the caller can tell the two
    // apart with the same function.
    if (!profile_without_schema(invoice).isEmpty()) {
        return {};
    }
    // Both UBL documents share Syntax::Ubl, so only the root element can tell a credit note from
    // an invoice.
    const char *schema = invoice.syntax == EInvoice::Syntax::Cii ? kCiiSchema
                         : is_element(root,
                                      "urn:oasis:names:specification:ubl:schema:xsd:"
                                      "CreditNote-2",
                                      "CreditNote")
                             ? kUblCreditNoteSchema
                             : kUblInvoiceSchema;
    io::SchemaFaults faults;
    try {
        // The whole document is validated, not just the tree under `root`. A schema that fails to
        // load becomes a finding, so the invoice can still be read.
        faults = io::schema_faults(schema, root->doc, kReportedFaults);
    } catch (const std::runtime_error &) {
        return {finding(QStringLiteral(
            "Das XML-Schema konnte nicht geladen werden; die Datei wurde nicht dagegen geprüft."))};
    }
    QList<RuleFinding> findings;
    for (const io::SchemaFault &fault : faults.first) {
        findings.append(finding(fault_text(fault)));
    }
    // With 14 faults counted and a limit of 10, the closing line reports 4 more.
    if (faults.count > kReportedFaults) {
        findings.append(finding(QStringLiteral("… und %1 weitere Abweichungen vom Schema.")
                                    .arg(faults.count - kReportedFaults)));
    } else if (faults.result != 0 && findings.isEmpty()) {
        // A nonzero result without a single fault means that validation itself failed; without
        // this finding the empty list would pass for a valid document.
        findings.append(
            finding(QStringLiteral("Die Prüfung gegen das Schema wurde abgebrochen (Fehler %1).")
                        .arg(faults.result)));
    }
    return findings;
}

}  // namespace tarvello::parser
