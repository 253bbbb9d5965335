// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/company_profile.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/core/tax_modes.h"

#include <optional>

class QPagedPaintDevice;

namespace tarvello {

// Paints the invoice onto A4 pages of `device` (a printer or a PDF writer), set
// up by the caller, and ends painting, which completes the document: the letter layout for an
// invoice created in the program, the plain layout for an imported document. The painter is ended
// also when painting fails; failures throw std::runtime_error with a German text.
void paint_invoice(QPagedPaintDevice &device, const InvoiceFields &invoice,
                   const CompanyProfile &profile, const std::optional<TaxMode> &tax_mode);

}  // namespace tarvello
