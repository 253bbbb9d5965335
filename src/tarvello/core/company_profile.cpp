// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/company_profile.h"

#include <algorithm>
#include <iterator>

namespace tarvello {

// Joins texts after dropping the empty ones, and builds the town line from that. A city without a
// postal code therefore comes out alone, with no leading blank.
QString join_non_empty(const QStringList &parts, const QString &separator) {
    QStringList kept;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(kept),
                 [](const QString &part) { return !part.isEmpty(); });
    return kept.join(separator);
}

QString company_town(const CompanyProfile &profile) {
    return join_non_empty({profile.postal_code, profile.city}, QStringLiteral(" "));
}

}  // namespace tarvello
