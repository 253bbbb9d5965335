// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"
#include "tarvello/facturx/data_map.h"

#include <QString>
#include <QStringList>

namespace tarvello::zugferd_export {

// The guideline identifier (BT-24) of an XRechnung 3.0 in CII syntax.
inline const QString XRECHNUNG_SPECIFICATION =
    QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");

// The preflight of an XRechnung: everything the e-invoice needs, and what the
// German rules add (buyer reference, seller contact, both electronic
// addresses, payment instructions). Throws ExportPreflightError with every
// finding at once; returns the data map with the XRechnung's identifier.
facturx::DataMap validate_xrechnung_data(const InvoiceFields &invoice);

// Whether the invoice goes to a public buyer, who wants an XRechnung: a
// customer marked as one, or a buyer reference shaped like a Leitweg-ID.
bool proposes_xrechnung(const InvoiceFields &invoice);

// What the German rules want of `invoice` beyond EN 16931: one German text
// per finding.
QStringList xrechnung_findings(const InvoiceFields &invoice);

// Adds the seller contact (BG-6) and both electronic addresses (BT-34, BT-49)
// to the invoice's data map, each where the invoice has it in a form the rules
// accept. Every e-invoice carries them; only the XRechnung demands them.
void add_contact_terms(facturx::DataMap &map, const InvoiceFields &invoice);

// Adds the XRechnung's identifier and the contact terms.
void add_xrechnung_terms(facturx::DataMap &map, const InvoiceFields &invoice);

// Checks `invoice` again and saves its XRechnung at `target_xml` atomically
// (nothing is written when a check fails).
void create_xrechnung(const InvoiceFields &invoice, const QString &target_xml);

}  // namespace tarvello::zugferd_export
