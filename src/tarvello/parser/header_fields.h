// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QString>

namespace tarvello::parser {

// Recognises the header fields and positions of an invoice text. Never fails:
// whatever it is unsure of becomes a note.
Extraction extract_text(const QString &text);

// The single header rules of extract_text, each giving empty text when the
// text holds no match.
QString _invoice_number(const QString &text);
QString _invoice_date(const QString &text);
QString _service_date(const QString &text);
// A service period under a service label, as "first - last" in the
// document's date form; empty for a single date.
QString _service_period(const QString &text);
QString _net_total(const QString &text);
QString _gross_total(const QString &text);
QString _vat_rate(const QString &text);
QString _vat_amount(const QString &text);

}  // namespace tarvello::parser
