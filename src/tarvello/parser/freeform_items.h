// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvello::parser {

// Unnumbered lines that end in an amount, each an item of quantity 1: none,
// or two or more (a single amount line is no list of items).
QList<InvoiceItem> _extract_freeform_items(const QString &text);

// The amount a line ends in (optionally followed by "€" or "EUR" and
// whitespace): where it starts and its text as matched. The leftmost start
// wins, as in a search for the amount followed by the end of the line.
struct FinalAmount {
    qsizetype start = 0;
    QString text;
};
std::optional<FinalAmount> _final_amount(const QString &line);

}  // namespace tarvello::parser
