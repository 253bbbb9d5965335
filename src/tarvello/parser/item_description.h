// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How an item's description is put together from its lines.

#include <QString>
#include <QStringList>

namespace tarvello::parser {

// What a price line leaves for the description once its last two amounts,
// a leading quantity (when the line has one), currency words and a leading
// "pauschal" are gone; possibly empty.
QString price_line_remainder(const QString &line, bool has_quantity);

// A description line without its quantity (when it has one), "pauschal",
// currency words; empty when nothing or only one amount is left.
QString description_line_text(const QString &line, bool has_quantity);

// The parts joined without repeats (a part inside the previous one is
// dropped, a part holding the previous one replaces it) and without tax
// percentages.
QString merged_description(const QStringList &parts);

// Deduction lines such as an already invoiced down payment.
bool is_adjustment(const QString &description);

}  // namespace tarvello::parser
