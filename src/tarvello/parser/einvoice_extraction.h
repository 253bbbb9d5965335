// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import record of a received e-invoice, taken from its business terms
// rather than recognised from printed text.

#include "tarvello/parser/einvoice.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_content.h"

namespace tarvello::parser {

Extraction einvoice_extraction(const EInvoiceFile &file);

// The German unit name of a UN/ECE Recommendation 20 code ("HUR" gives
// "Stunde"); a code without one stays as it is.
QString unit_name(const QString &code);

}  // namespace tarvello::parser
