// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The headings of item tables as small businesses write them ("Nr. |
// Leistung | Stunden | Stundensatz | Betrag", "Menge | Artikel | E-Preis |
// G-Preis" …), for Word tables and Excel sheets alike.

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

// The unit a quantity heading implies ("Stunden" gives "Std."), or empty.
QString unit_of_quantity_heading(const QString &heading);

// A quantity cell that carries its unit ("120 Stk", "2,5 Std.", "pauschal"):
// (quantity, unit); the cell unchanged with no unit otherwise.
std::pair<QString, QString> quantity_with_unit(const QString &cell);

}  // namespace tarvello::parser
