// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/einvoice_xml.h"

#include "tarvello/parser/einvoice_paths.h"
#include "tarvello/parser/einvoice_schema.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/xml_part.h"
#include "tarvello/parser/xml_path.h"

#include <algorithm>

namespace tarvello::parser {

namespace {

// Together with the root's local name these namespaces decide the format; the file name plays no
// part in it.
constexpr const char *kCiiNamespace =
    "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr const char *kUblInvoiceNamespace =
    "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr const char *kUblCreditNoteNamespace =
    "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
constexpr const char *kZugferd1Namespace = "urn:ferd:CrossIndustryDocument:invoice:1p0";

std::string no_einvoice(const QString &file) {
    return "Die Datei " + quoted_name(file) +
           " ist keine E-Rechnung: Erwartet wird eine XRechnung oder ZUGFeRD-Rechnung im Format "
           "CII oder UBL.";
}

// The first text of each term; `repeated` terms take all their texts.
void read_terms(const xmlNode *from, const std::vector<TermPath> &paths, BusinessTerms &terms,
                const std::vector<int> &repeated = {}) {
    // A term may have several paths: the first that yields text wins and later ones are fallbacks,
    // so the order of the table matters. The terms read so far are also handed to each lookup.
    for (const TermPath &path : paths) {
        if (terms.contains(path.term)) {
            continue;
        }
        QStringList texts = xml_path(path.path).texts(from, terms);
        // An element that is present but empty counts as absent, which lets a later path for the
        // same term supply the value.
        texts.removeAll(QString());
        if (texts.isEmpty()) {
            continue;
        }
        // Texts "A", "" and "B" give "A" and "B" on two lines for a repeated term, and just "A"
        // for any other.
        const bool all = std::find(repeated.begin(), repeated.end(), path.term) != repeated.end();
        terms.insert(path.term, all ? texts.join(QLatin1Char('\n')) : texts.first());
    }
}

QList<BusinessTerms> read_group(const xmlNode *root, const GroupPaths &group) {
    QList<BusinessTerms> entries;
    // Each matching node gives one entry, even when none of its terms has text, so the list size
    // equals the number of nodes. The term paths start at that node, not at the root.
    for (const xmlNode *node : xml_path(group.path).nodes(root)) {
        BusinessTerms terms;
        read_terms(node, group.terms, terms, group.repeated);
        entries.append(terms);
    }
    return entries;
}

}  // namespace

EInvoice read_einvoice(const QByteArray &xml, const QString &file, const QString &attachment) {
    // `part` has to stay in scope up to the return, because `root` and the nodes found below it
    // are used until the schema check.
    const XmlPart part(xml, file, attachment.isEmpty() ? file : attachment);
    const xmlNode *root = part.root();
    EInvoice invoice;
    invoice.attachment = attachment;
    // Every branch below either sets this or throws, so it is never null when the terms are read.
    const SyntaxPaths *paths = nullptr;
    if (is_element(root, kCiiNamespace, "CrossIndustryInvoice")) {
        invoice.syntax = EInvoice::Syntax::Cii;
        paths = &cii_paths();
    } else if (is_element(root, kUblInvoiceNamespace, "Invoice") ||
               is_element(root, kUblCreditNoteNamespace, "CreditNote")) {
        invoice.syntax = EInvoice::Syntax::Ubl;
        paths = &ubl_paths();
    } else if (is_element(root, kZugferd1Namespace, "CrossIndustryDocument")) {
        // A type of its own, so that callers can tell an outdated format from a file that is no
        // e-invoice at all.
        throw OlderEInvoice("Die Datei " + quoted_name(file) +
                            " ist eine Rechnung im älteren Format ZUGFeRD 1.0, das nicht gelesen "
                            "wird. Erwartet wird eine XRechnung oder ZUGFeRD-Rechnung (ab 2.0) im "
                            "Format CII oder UBL.");
    } else {
        throw ImportError(no_einvoice(file));
    }
    read_terms(root, paths->head, invoice.terms, paths->repeated);
    const QList<BusinessTerms> seller = read_group(root, paths->seller_address);
    const QList<BusinessTerms> buyer = read_group(root, paths->buyer_address);
    // value(0) yields empty terms when the group is absent, and any further match is ignored.
    invoice.seller_address = seller.value(0);
    invoice.buyer_address = buyer.value(0);
    invoice.deliver_to_address = read_group(root, paths->deliver_to_address).value(0);
    invoice.lines = read_group(root, paths->lines);
    invoice.vat = read_group(root, paths->vat);
    invoice.allowances = read_group(root, paths->allowances);
    invoice.charges = read_group(root, paths->charges);
    // Comes last because the check takes the syntax and the profile from the filled invoice.
    // Faults are only recorded: an invoice that breaks the schema is still returned.
    invoice.findings = schema_findings(root, invoice);
    return invoice;
}

EInvoiceFile read_einvoice_file(const QByteArray &path) {
    const InputFile file(path);
    // Checked before the content is read, so an oversized file is never loaded; one of exactly the
    // limit is accepted.
    if (file.size() > kMaxEInvoiceBytes) {
        throw ImportError("Die Datei " + quoted_name(file.name()) +
                          " ist zu groß, um gelesen zu werden.");
    }
    const QByteArray xml = file.head(file.size());
    // The parser gets the raw bytes, not the decoded text. The empty attachment name marks a file
    // that is itself the XML, and read_einvoice() then uses the file name in its place.
    return {QString::fromUtf8(xml), read_einvoice(xml, file.name(), {})};
}

}  // namespace tarvello::parser
