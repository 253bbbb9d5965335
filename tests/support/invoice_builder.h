// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace tarvello::testing {

// One position: quantity, unit, description and line total; price and discount fixed.
inline InvoiceRow position(const QString &quantity, const QString &unit, const QString &description,
                           const QString &total) {
    InvoiceRow row;
    row.cells = {QStringLiteral("1"),   quantity, unit, description, total,
                 QStringLiteral("0 %"), total};
    return row;
}

// One position with its own unit price and discount, as the table shows them.
inline InvoiceRow priced_position(const QString &quantity, const QString &unit,
                                  const QString &description, const QString &price,
                                  const QString &total,
                                  const QString &discount = QStringLiteral("0 %")) {
    InvoiceRow row;
    row.cells = {QStringLiteral("1"), quantity, unit, description, price, discount, total};
    return row;
}

// An invoice that passes the preflight: 1 × 100,00 at 19 %.
inline InvoiceFields valid_invoice() {
    InvoiceFields invoice;
    invoice.fields = {
        {QStringLiteral("invoice_number"), QStringLiteral("RE-2024-001")},
        {QStringLiteral("invoice_date"), QStringLiteral("15.03.2024")},
        {QStringLiteral("service_date"), QStringLiteral("14.03.2024")},
        {QStringLiteral("net"), QStringLiteral("100,00")},
        {QStringLiteral("vat_rate"), QStringLiteral("19")},
        {QStringLiteral("vat"), QStringLiteral("19,00")},
        {QStringLiteral("gross"), QStringLiteral("119,00")},
        {QStringLiteral("buyer_endpoint"), QString()},
        {QStringLiteral("seller_name"), QStringLiteral("Muster GmbH")},
        {QStringLiteral("seller_address"),
         QStringLiteral("Musterweg 4, 12345 Musterstadt, Deutschland")},
        {QStringLiteral("seller_tax"), QStringLiteral("12/345/67890")},
        {QStringLiteral("seller_vat_id"), QStringLiteral("DE123456789")},
        {QStringLiteral("buyer_name"), QStringLiteral("Kunde AG")},
        {QStringLiteral("buyer_address"), QStringLiteral("Kundenstraße 1, 54321 Kundenstadt")},
        {QStringLiteral("buyer_tax"), QString()},
        {QStringLiteral("buyer_vat_id"), QString()},
        {QStringLiteral("payment_terms"), QStringLiteral("Zahlbar innerhalb von 14 Tagen")},
        {QStringLiteral("due_date"), QStringLiteral("29.03.2024")},
    };
    invoice.rows = {position(QStringLiteral("1"), QStringLiteral("Stück"),
                             QStringLiteral("Beratung"), QStringLiteral("100,00"))};
    return invoice;
}

// A position taxed by its own tax mode.
inline InvoiceRow taxed_position(const QString &quantity, const QString &unit,
                                 const QString &description, const QString &total, int tax_mode) {
    InvoiceRow row = position(quantity, unit, description, total);
    row.tax_mode = tax_mode;
    return row;
}

// The invoice with some fields replaced.
inline InvoiceFields with(InvoiceFields invoice,
                          std::initializer_list<std::pair<const char *, const char *>> changes) {
    for (const auto &[key, value] : changes) {
        for (auto &[name, text] : invoice.fields) {
            if (name == QString::fromUtf8(key)) {
                text = QString::fromUtf8(value);
            }
        }
    }
    return invoice;
}

// The valid invoice in tax mode `mode` with the rate field of that mode, its
// positions and the three amounts (German text).
inline InvoiceFields in_tax_mode(int mode, std::vector<InvoiceRow> rows, const char *net,
                                 const char *vat, const char *gross) {
    static const char *const rates[] = {"19", "7", "0", "0", "0", "0", "0", "0", "0"};
    InvoiceFields invoice = with(
        valid_invoice(), {{"vat_rate", rates[mode]}, {"net", net}, {"vat", vat}, {"gross", gross}});
    invoice.tax_mode_index = mode;
    invoice.rows = std::move(rows);
    return invoice;
}

}  // namespace tarvello::testing
