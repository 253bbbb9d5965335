// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace tarvello {

// An amount text that is not a decimal number.
class InvalidAmountError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The rounding unit of every amount and the tolerance of amount comparisons.
inline const Decimal CENT(1, -2);

// German amount text ("1.234,56", "€ 12,5 %", "-5,00") to an exact amount.
// With a comma, points are group separators; without one, a point is the
// decimal separator. Gives no value for anything that is not a finite number.
std::optional<Decimal> _to_decimal(const QString &value);

// The amount rounded to cents half away from zero in money form: "1.234,56".
QString _money(const Decimal &value);

// A unit price in money form, or with its own decimals where it has three or
// four ("0,125", "1.234,5678"): rounding it to cents would change the line totals.
QString _price(const Decimal &value);

// An amount as the import reads it: German form when it has a comma (points
// dropped), otherwise a plain decimal number. Throws InvalidAmountError.
Decimal _decimal_amount(const QString &value);

}  // namespace tarvello
