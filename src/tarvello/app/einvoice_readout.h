// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A received e-invoice as a German text to read: every business term with its
// German name, grouped as EN 16931 groups them, instead of its XML.

#include "tarvello/parser/einvoice.h"

#include <QString>

namespace tarvello {

// "Rechnungsnummer" for 1; empty for a number without a term.
QString business_term_label(int id);

// The name of a UNTDID 1001 document type code: "Gutschrift" for 381; empty when unknown.
QString document_type_label(const QString &code);

// The whole readable view, one "BT-1 Rechnungsnummer: RE-1" line per term.
QString einvoice_readout(const parser::EInvoice &invoice);

}  // namespace tarvello
