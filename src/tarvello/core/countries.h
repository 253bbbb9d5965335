// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvello {

// The ISO 3166-1 alpha-2 code of a country as an address names it: a German or
// English name in any letter case ("Österreich", "oesterreich", "Austria",
// "United Kingdom", "USA") or the code itself in capitals ("AT"). None for a
// text that names no country we know.
std::optional<QString> country_code_of_name(const QString &text);

// The code of a country prefix before a postcode ("AT" in "AT-1010", "A" in
// "A-1010", "CH", "FIN"): the code itself or the international vehicle mark.
std::optional<QString> country_code_of_prefix(const QString &prefix);

// The country a VAT identification number's prefix stands for (EL is Greece,
// XI Northern Ireland); none when the prefix is no country we know.
std::optional<QString> country_code_of_vat_id(const QString &vat_id);

// The German name of a country code we know ("AT" -> "Österreich"); the code otherwise.
QString german_country_name(const QString &code);

}  // namespace tarvello
