// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"
#include "tarvello/core/tax_modes.h"

namespace tarvello::bench {

// An invoice of `count` positions as the benchmarks fill the window with it:
// every fourth at 7 %, the others taxed as the invoice.
inline InvoiceFields sample_positions(int count) {
    InvoiceFields invoice;
    invoice.rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        InvoiceRow item;
        item.cells = {QString::number(row + 1), QStringLiteral("2"),
                      QStringLiteral("Stück"),  QStringLiteral("Leistung %1").arg(row + 1),
                      QStringLiteral("12,34"),  QStringLiteral("5 %"),
                      QStringLiteral("23,45")};
        if (row % 4 == 3) {
            item.tax_mode = TAX_REDUCED;
        }
        invoice.rows.push_back(std::move(item));
    }
    return invoice;
}

}  // namespace tarvello::bench
