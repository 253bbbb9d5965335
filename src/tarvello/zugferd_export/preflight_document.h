// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"
#include "tarvello/facturx/data_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvello::zugferd_export {

// The invoice a credit note or a correction refers to (BG-3: number BT-25,
// date BT-26); none for an invoice. What is missing adds a finding.
std::optional<facturx::DataMap> preceding_invoice(const InvoiceFields &invoice,
                                                  QStringList &findings);

// The service date as the e-invoice carries it: a single date as the actual
// delivery date (BT-72), a period "01.03.2024 - 31.03.2024" (also with "bis",
// or "01.03. - 31.03.2024") as the invoicing period (BG-14: BT-73, BT-74).
// Throws ExportPreflightError when the text is empty or neither.
void insert_service_date(facturx::DataMap &map, const QString &service_date);

}  // namespace tarvello::zugferd_export
