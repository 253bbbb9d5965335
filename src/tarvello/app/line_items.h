// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>
#include <QString>
#include <QStringList>

namespace tarvello {

// Columns of the line-item table.
enum ItemColumn {
    COL_POSITION = 0,
    COL_QUANTITY = 1,
    COL_UNIT = 2,
    COL_DESCRIPTION = 3,
    COL_UNIT_PRICE = 4,
    COL_DISCOUNT = 5,
    COL_LINE_TOTAL = 6,
    ITEM_COLUMN_COUNT = 7,
};

// The description cell keeps an article's extra text under this role.
inline constexpr int EXTRA_TEXT_ROLE = Qt::UserRole;

inline const QString DEFAULT_UNIT = QStringLiteral("Stück");
// The last entry of the unit list: the command to type one's own unit.
inline const QString OWN_UNIT_ENTRY = QStringLiteral("Eigene Einheit …");
// The only row the import leaves when it found no positions it trusts.
inline const QString NO_ITEMS_PLACEHOLDER = QStringLiteral("Keine Positionen sicher erkannt");

// The units every row offers, in order, ending with OWN_UNIT_ENTRY.
const QStringList &item_units();

}  // namespace tarvello
