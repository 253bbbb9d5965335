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

}  // namespace tarvello::parser
