// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <vector>

namespace tarvello {

// The places of the kinds of document in invoice_types() and in the box "Rechnungsart".
enum InvoiceTypeIndex {
    INVOICE_COMMERCIAL = 0,
    INVOICE_CREDIT_NOTE = 1,
    INVOICE_CORRECTION = 2,
    INVOICE_TYPE_COUNT = 3,
};

// One kind of document: the label of the box, which is also the page's title,
// and its EN 16931 invoice type code (UNTDID 1001).
struct InvoiceType {
    QString label;
    QString code;
};

// "Rechnung" (380), "Gutschrift" (381), "Rechnungskorrektur" (384), in the box's order.
const std::vector<InvoiceType> &invoice_types();

}  // namespace tarvello
