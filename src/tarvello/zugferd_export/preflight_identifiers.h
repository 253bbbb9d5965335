// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"

#include <QStringList>

namespace tarvello::zugferd_export {

// A seller at the standard rate needs a VAT identification number or a tax number.
void check_seller_identity(const InvoiceFields &invoice, QStringList &findings);

// Every VAT identification number given begins with its country's prefix.
void check_vat_identifiers(const InvoiceFields &invoice, QStringList &findings);

}  // namespace tarvello::zugferd_export
