// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/core/tax_modes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace tarvello::zugferd_export {

// The rate field must fit the invoice's tax mode: 7 or 19 for VAT, 0 for the others.
void check_rate_fits_mode(const Decimal &rate, const TaxMode &mode, QStringList &findings);

// One finding per pair of tax modes that may not stand in one invoice.
void check_mode_conflicts(const std::set<int> &used_modes, QStringList &findings);

// What the tax modes in use need of the parties' tax numbers: the buyer's VAT
// id for reverse charge, both VAT ids and a buyer in another EU state for an
// intra-community supply, the seller's VAT id for an export, and the tax number
// for a supply not taxable here (whose e-invoice may name no VAT id).
void check_mode_identifiers(const InvoiceFields &invoice, const std::set<int> &used_modes,
                            QStringList &findings);

// The country an intra-community supply goes to, after the buyer's VAT id: its
// prefix as an ISO 3166 code (EL is Greece, XI Northern Ireland); none for a
// prefix that is no other EU state.
std::optional<QString> delivery_country(const QString &buyer_vat_id);

}  // namespace tarvello::zugferd_export
