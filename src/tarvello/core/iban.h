// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvello {

// `iban` without blanks, in capitals, when its form and check digits hold
// (ISO 13616: two letters, two check digits, 11 to 30 letters and digits).
std::optional<QString> checked_iban(const QString &iban);

}  // namespace tarvello
