// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The headings of item tables as small businesses write them ("Nr. |
// Leistung | Stunden | Stundensatz | Betrag", "Menge | Artikel | E-Preis |
// G-Preis" …), for Word tables and Excel sheets alike.

#include "tarvello/parser/extraction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace tarvello::parser {

enum class ItemColumn { Position, Quantity, Unit, Description, UnitPrice, Discount, LineTotal };
inline constexpr int kItemColumns = 7;
using ItemColumns = std::array<std::optional<qsizetype>, kItemColumns>;

// The item field a whole heading cell names, or nothing.
std::optional<ItemColumn> heading_column(const QString &cell);

// The columns of a heading row: a description, a price or total and at
// least three headings in all; nothing for any other row.
std::optional<ItemColumns> heading_row_columns(const QStringList &cells);

// The item's unit where its table has no unit column or leaves it empty:
// written in the quantity cell ("120 Stk"), at the start of the description
// ("m² Fliesen verlegen"), or implied by the quantity heading ("Stunden"
// gives "Std."). A unit "pauschal" becomes "Pauschale".
void take_written_unit(InvoiceItem &item, const QString &quantity_heading);

}  // namespace tarvello::parser
