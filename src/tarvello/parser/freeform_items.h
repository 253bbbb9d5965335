// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QList>
#include <QString>

namespace tarvello::parser {

// Unnumbered lines that end in an amount, each an item of quantity 1: none,
// or two or more (a single amount line is no list of items).
QList<InvoiceItem> _extract_freeform_items(const QString &text);

}  // namespace tarvello::parser
