// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tarvello::parser {

// Where a numbered position starts: its line, its number as written and the
// part of the line that belongs to the item (possibly empty).
struct PositionStart {
    qsizetype line = 0;
    QString position;
    QString rest;
};

// Quantity units in the order they are tried ("Tag(e)" before "Tage").
extern const QString QUANTITY_UNITS;

// A number form and a quantity unit, captured as groups 1 and 2.
const QRegularExpression &quantity_pattern();

// Totals, closing words and the like that end a table of positions.
bool _is_summary(const QString &line);

// The position starts among the cleaned lines, in line order. Only lines
// below a header line with the word "Pos" can start a position.
QList<PositionStart> _position_starts(const QStringList &lines);

// (quantity with a point as decimal separator, unit as written) of a line.
std::optional<std::pair<QString, QString>> _parse_quantity(const QString &line);

// (unit price, line total) of a line holding a price pair.
std::optional<std::pair<QString, QString>> _price_pair(const QString &line);

// One item from its position number and its lines.
InvoiceItem _parse_item(const QString &position, const QStringList &lines);

// The numbered positions of the text, possibly none.
QList<InvoiceItem> _extract_items(const QString &text);

}  // namespace tarvello::parser
