// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A received e-invoice as the form holds it: every business term the form has
// a place for, taken exactly, and a German note for each one it has none for.

#include "tarvello/core/invoice_fields.h"
#include "tarvello/parser/extraction.h"

#include <QString>
#include <QStringList>

namespace tarvello {

struct ReceivedInvoice {
    // Without rows for an invoice without positions (MINIMUM, BASIC WL).
    InvoiceFields invoice;
    QStringList notes;
};

// The form's value of `extraction`, which must carry an e-invoice. The seller
// source is "Dokument"; source file and is_new_invoice are the caller's.
ReceivedInvoice received_invoice(const parser::Extraction &extraction);

// What the status line names the file: "E-Rechnung eingelesen (ZUGFeRD,
// Profil EN 16931)", "XRechnung (UBL) eingelesen", …
QString received_einvoice_title(const parser::EInvoice &invoice);

}  // namespace tarvello
