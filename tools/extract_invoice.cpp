// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// extract-invoice FILE: prints what the import recognises in FILE as JSON.
#include "tarvello/parser/extraction.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <iostream>

namespace {

using nlohmann::ordered_json;
using tarvello::parser::BusinessTerms;
using tarvello::parser::EInvoice;
using tarvello::parser::Extraction;
using tarvello::parser::InvoiceItem;

// Prints what the import recognises in one invoice file as JSON on standard output. main hands the
// file to the parser and the result to extraction_json, which assembles the document from the
// smaller builders, with Qt strings converted to UTF-8 on the way. ordered_json keeps keys in the
// order they are inserted, so the order of the assignments is the order of the output. Messages go
// to standard error, which leaves standard output to the JSON.
std::string utf8(const QString &text) { return text.toStdString(); }

// The braces become a JSON object only because each entry is a pair starting with a string; one
// entry of another shape would turn the whole list into an array. Fields without text are still
// written, as empty strings.
ordered_json item_json(const InvoiceItem &item) {
    return {{"position", utf8(item.position)},
            {"quantity", utf8(item.quantity)},
            {"unit", utf8(item.unit)},
            {"description", utf8(item.description)},
            {"unit_price", utf8(item.unit_price)},
            {"line_total", utf8(item.line_total)},
            {"discount", utf8(item.discount)},
            {"kind", utf8(item.kind)},
            {"vat_category", utf8(item.vat_category)},
            {"vat_rate", utf8(item.vat_rate)}};
}

// The terms as "BT-n" keys, in the order of their numbers.
ordered_json terms_json(const BusinessTerms &terms) {
    // Starting from an explicit object makes empty terms print as {} instead of null.
    ordered_json json = ordered_json::object();
    for (auto term = terms.begin(); term != terms.end(); ++term) {
        json[utf8(tarvello::parser::term_name(term.key()))] = utf8(term.value());
    }
    return json;
}

ordered_json groups_json(const QList<BusinessTerms> &groups) {
    // An explicit array, so that no groups print as [] instead of null.
    ordered_json json = ordered_json::array();
    for (const BusinessTerms &group : groups) {
        json.push_back(terms_json(group));
    }
    return json;
}

// The invoice's own terms sit at the top level, beside the named groups. An address without terms
// is left out, whereas the four lists are written even when empty, so a reader must test for the
// address keys but not for the lists.
ordered_json einvoice_json(const EInvoice &invoice) {
    ordered_json json = terms_json(invoice.terms);
    if (!invoice.seller_address.isEmpty()) {
        json["seller_address"] = terms_json(invoice.seller_address);
    }
    if (!invoice.buyer_address.isEmpty()) {
        json["buyer_address"] = terms_json(invoice.buyer_address);
    }
    if (!invoice.deliver_to_address.isEmpty()) {
        json["deliver_to_address"] = terms_json(invoice.deliver_to_address);
    }
    json["lines"] = groups_json(invoice.lines);
    json["vat"] = groups_json(invoice.vat);
    json["allowances"] = groups_json(invoice.allowances);
    json["charges"] = groups_json(invoice.charges);
    return json;
}

ordered_json extraction_json(const Extraction &extraction) {
    ordered_json items = ordered_json::array();
    for (const InvoiceItem &item : extraction.items) {
        items.push_back(item_json(item));
    }
    ordered_json notes = ordered_json::array();
    for (const QString &note : extraction.notes) {
        notes.push_back(utf8(note));
    }
    // Starts as null and turns into an object with the first key assigned.
    ordered_json json;
    json["text"] = utf8(extraction.text);
    json["invoice_number"] = utf8(extraction.invoice_number);
    json["invoice_date"] = utf8(extraction.invoice_date);
    json["service_date"] = utf8(extraction.service_date);
    json["service_period"] = utf8(extraction.service_period);
    json["net_total"] = utf8(extraction.net_total);
    json["vat_rate"] = utf8(extraction.vat_rate);
    json["vat_amount"] = utf8(extraction.vat_amount);
    json["gross_total"] = utf8(extraction.gross_total);
    json["buyer_name"] = utf8(extraction.buyer_name);
    json["buyer_address"] = utf8(extraction.buyer_address);
    json["payment_terms"] = utf8(extraction.payment_terms);
    json["due_date"] = utf8(extraction.due_date);
    json["items"] = items;
    json["notes"] = notes;
    // These keys exist only when the file yielded a structured invoice, and the dereference below
    // relies on this check. The addresses here and above are plain text, while those of the same
    // name inside "einvoice" are objects of terms.
    if (extraction.einvoice) {
        json["currency"] = utf8(extraction.currency);
        json["seller_name"] = utf8(extraction.seller_name);
        json["seller_address"] = utf8(extraction.seller_address);
        json["seller_vat_id"] = utf8(extraction.labelled.vat_id);
        json["seller_tax_number"] = utf8(extraction.labelled.tax_number);
        json["buyer_vat_id"] = utf8(extraction.buyer_vat_id);
        json["buyer_reference"] = utf8(extraction.buyer_reference);
        json["iban"] = utf8(extraction.iban);
        json["einvoice"] = einvoice_json(*extraction.einvoice);
    }
    return json;
}

}  // namespace

// Exits with 0 after printing, 1 when reading or converting fails and 2 when the call does not
// name exactly one file.
int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "Aufruf: extract-invoice DATEI\n";
        return 2;
    }
    // The JSON is dumped to a complete string before anything is written, so a failure in
    // extraction or conversion leaves standard output empty.
    try {
        // The name as given, byte for byte: one that is not UTF-8 opens too.
        const Extraction extraction = tarvello::parser::extract_invoice_file(argv[1], {});
        // Text from a damaged file may hold unpaired surrogates; replace them
        // rather than fail on output.
        std::cout << extraction_json(extraction)
                         .dump(2, ' ', false, ordered_json::error_handler_t::replace)
                  << '\n';
    } catch (const std::exception &error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
