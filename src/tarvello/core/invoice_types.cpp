// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/invoice_types.h"

namespace tarvello {

// Hands out one table, built on the first call and shared by reference afterwards; its rows must
// keep the order of InvoiceTypeIndex, whose values are places in it.
const std::vector<InvoiceType> &invoice_types() {
    static const std::vector<InvoiceType> types = {
        {QStringLiteral("Rechnung"), QStringLiteral("380")},
        {QStringLiteral("Gutschrift"), QStringLiteral("381")},
        {QStringLiteral("Rechnungskorrektur"), QStringLiteral("384")},
    };
    return types;
}

}  // namespace tarvello
