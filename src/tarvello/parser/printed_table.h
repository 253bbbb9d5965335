// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Item tables as a PDF printed from a word processor or spreadsheet gives
// them: a heading line and item lines whose cells stand apart by runs of
// blanks (or " | " between the cells of a sheet row).

#include "tarvello/parser/extraction.h"

#include <QList>
#include <QString>

namespace tarvello::parser {

// The items below the first heading line, each read from its cells by the
// heading's order and by their form (a number with its unit, money with
// "€"). A line whose quantity, unit price and line total do not agree
// ends the table. Empty when the text holds no such table.
QList<InvoiceItem> _extract_printed_table(const QString &text);

// Item lines that give their quantity with its unit, description, unit
// price and line total (both with "€") in a row, where quantity × unit
// price is the line total: read by that order and form.
QList<InvoiceItem> _extract_printed_lines(const QString &text);

}  // namespace tarvello::parser
