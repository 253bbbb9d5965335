// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"

#include <QString>
#include <QStringList>
#include <Qt>

namespace tarvello {

// The description cell keeps an article's extra text under this role.
inline constexpr int EXTRA_TEXT_ROLE = Qt::UserRole;
// The unit cell keeps the units offered in its row only (imported or typed) under this role.
inline constexpr int OWN_UNITS_ROLE = Qt::UserRole + 1;
// The rate cell keeps the row's tax mode (its index) under this role ...
inline constexpr int TAX_MODE_ROLE = Qt::UserRole + 2;
// ... and under this one whether the row is taxed as the invoice ("Besteuerung").
inline constexpr int FOLLOWS_INVOICE_ROLE = Qt::UserRole + 3;

// The column "USt." of the table: a row's tax mode, no cell text of the invoice value. It
// comes last among the table's columns and is shown between "Rabatt" and "Gesamt".
inline constexpr int COL_TAX_MODE = ITEM_COLUMN_COUNT;
inline constexpr int ITEM_TABLE_COLUMN_COUNT = ITEM_COLUMN_COUNT + 1;

inline const QString DEFAULT_UNIT = QStringLiteral("Stück");
// The last entry of the unit list: the command to type one's own unit.
inline const QString OWN_UNIT_ENTRY = QStringLiteral("Eigene Einheit …");
// The only row the import leaves when it found no positions it trusts.
inline const QString NO_ITEMS_PLACEHOLDER = QStringLiteral("Keine Positionen sicher erkannt");

// The units every row offers, in order, ending with OWN_UNIT_ENTRY.
const QStringList &item_units();

}  // namespace tarvello
