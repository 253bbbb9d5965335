// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values printed after their label anywhere in the read text: what the import
// falls back on where the letter's own recognisers found nothing. Each is the
// trimmed value after the first label found (case-insensitive, then colons or
// spaces), empty when there is none; a value never reaches past its line.

#include "tarvello/parser/extraction.h"

#include <QString>

namespace tarvello::parser {

// After "Steuernummer", up to a VAT identification number's label on the same line.
QString labelled_tax_number(const QString &text);
// After "USt-IdNr." or "Umsatzsteuer-ID", up to "Steuernummer" on the same line.
QString labelled_vat_id(const QString &text);
// The rest of the line after "Zahlungsbedingungen", "Zahlungsziel" or "Zahlbar".
QString labelled_payment_terms(const QString &text);
// The German date after "fällig am" or "Fälligkeitsdatum", as written.
QString labelled_due_date(const QString &text);

// All four.
LabelledValues labelled_values(const QString &text);

}  // namespace tarvello::parser
