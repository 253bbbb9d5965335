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

inline const QString DEFAULT_UNIT = QStringLiteral("Stück");
// The last entry of the unit list: the command to type one's own unit.
inline const QString OWN_UNIT_ENTRY = QStringLiteral("Eigene Einheit …");
// The only row the import leaves when it found no positions it trusts.
inline const QString NO_ITEMS_PLACEHOLDER = QStringLiteral("Keine Positionen sicher erkannt");

// The units every row offers, in order, ending with OWN_UNIT_ENTRY.
const QStringList &item_units();

}  // namespace tarvello
