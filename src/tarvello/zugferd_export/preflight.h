// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/facturx/data_map.h"
#include "tarvello/zugferd_export/preflight_error.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvello::zugferd_export {

// The rounding unit of amounts and the tolerance of the amount comparisons.
using tarvello::CENT;

// An amount, quantity or rate as typed ("1.234,56 €", "19 %", "1.5"): an exact
// decimal. Throws ExportPreflightError naming `label` when it is empty or no number.
Decimal _decimal(const QString &value, const QString &label);

// A single calendar date in ISO form (2024-03-15, 20240315, 2024-W11-5) or as
// 15.3.2024, 15/3/2024 or 15.03.24. Throws ExportPreflightError naming `label`.
QDate _date(const QString &value, const QString &label);

// The party map (name, addr_l1, postcode, city, country_code and the tax
// numbers given) of a German party whose address names street, postcode and town.
// Throws ExportPreflightError naming `label`.
facturx::DataMap _party_address(const QString &name, const QString &address, const QString &label,
                                const QString &tax_id = QString(),
                                const QString &vat_id = QString());

// The buyer's party map. Its country is the one the address names in its last
// line or piece ("Österreich", "AT", "United Kingdom") or as a prefix before the
// postcode ("AT-1010 Wien"); else Germany where the address reads as a German
// one; else the country of `country_vat_id` by its postcode form. A German address is
// read as `_party_address` reads it; one abroad by its country's postcode form,
// which may add `country_subdivision` (a US state) or, where the country's
// addresses need none, leave out `postcode`. Throws ExportPreflightError naming `label`.
facturx::DataMap _buyer_address(const QString &name, const QString &address, const QString &label,
                                const QString &tax_id, const QString &vat_id,
                                const QString &country_vat_id);

// Whether the address names its country itself (last line or postcode prefix).
bool address_names_country(const QString &address);

// The UN/ECE Recommendation 20 code of a unit text ("Stück" -> "C62").
// Throws ExportPreflightError for a unit without a code.
QString _unit_code(const QString &unit);

// Checks everything an EN 16931 e-invoice needs and maps the invoice onto its
// business terms. Throws ExportPreflightError with every finding at once, or
// with the single finding about the due date or the delivery date.
facturx::DataMap validate_zugferd_data(const InvoiceFields &invoice);

// The preflight with findings of a stricter format added after the others and
// `heading` above them all.
facturx::DataMap _checked_data_map(const InvoiceFields &invoice, const QString &heading,
                                   const QStringList &more_findings);

}  // namespace tarvello::zugferd_export
