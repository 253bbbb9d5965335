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
using tarvello::parser::Extraction;
using tarvello::parser::InvoiceItem;

std::string utf8(const QString &text) { return text.toStdString(); }

ordered_json item_json(const InvoiceItem &item) {
    return {{"position", utf8(item.position)},
            {"quantity", utf8(item.quantity)},
            {"unit", utf8(item.unit)},
            {"description", utf8(item.description)},
            {"unit_price", utf8(item.unit_price)},
            {"line_total", utf8(item.line_total)},
            {"discount", utf8(item.discount)},
            {"kind", utf8(item.kind)}};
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
    ordered_json json;
    json["text"] = utf8(extraction.text);
    json["invoice_number"] = utf8(extraction.invoice_number);
    json["invoice_date"] = utf8(extraction.invoice_date);
    json["service_date"] = utf8(extraction.service_date);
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
    return json;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::cerr << "Aufruf: extract-invoice DATEI\n";
        return 2;
    }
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
