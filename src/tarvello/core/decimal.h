// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tarvello {

enum class Rounding {
    HalfAwayFromZero,  // commercial rounding: 2.345 -> 2.35, -2.345 -> -2.35
    HalfEven,          // banker's rounding: 2.345 -> 2.34, 2.355 -> 2.36
};

// An exact decimal number: coefficient × 10^exponent.
//
// Addition, subtraction and multiplication are exact; division keeps 28
// significant digits (ties to even). Comparison is by value, so 100.0 == 100.00.
// The exponent is bounded (see kMaxExponent) so that no input text can make a
// value that takes unbounded memory or time to write out.
class Decimal {
public:
    using Coefficient = boost::multiprecision::cpp_int;

    static constexpr int kDivisionDigits = 28;
    static constexpr int kMaxExponent = 100000;
    static constexpr std::size_t kMaxDigits = 100000;

    Decimal() = default;
    Decimal(long long value);  // NOLINT(google-explicit-constructor): integers are decimals
    Decimal(Coefficient coefficient, int exponent);

    // Plain decimal text: an optional sign, ASCII digits, at most one point with
    // digits on at least one side ("12", "-0.5", ".5", "5."). No value otherwise.
    static std::optional<Decimal> from_plain(std::string_view text);
    // As from_plain, and also an exponent part ("1.5E3", "2e-4"). Exponents that
    // leave the supported range give no value.
    static std::optional<Decimal> from_scientific(std::string_view text);

    const Coefficient &coefficient() const { return coefficient_; }
    int exponent() const { return exponent_; }

    bool is_zero() const { return coefficient_.is_zero(); }
    bool is_negative() const { return coefficient_.sign() < 0; }
    Decimal abs() const;
    Decimal operator-() const;

    Decimal operator+(const Decimal &other) const;
    Decimal operator-(const Decimal &other) const;
    Decimal operator*(const Decimal &other) const;
    Decimal &operator+=(const Decimal &other) { return *this = *this + other; }
    Decimal &operator-=(const Decimal &other) { return *this = *this - other; }
    Decimal &operator*=(const Decimal &other) { return *this = *this * other; }

    // Quotient to 28 significant digits, ties to even; throws std::domain_error
    // on division by zero.
    Decimal divided_by(const Decimal &divisor) const;

    // Rounded to exactly `decimals` places (trailing zeros kept: 1.5 -> 1.50).
    Decimal rounded(int decimals, Rounding mode) const;

    int compare(const Decimal &other) const;  // -1, 0, 1 by value
    bool operator==(const Decimal &other) const { return compare(other) == 0; }
    bool operator!=(const Decimal &other) const { return compare(other) != 0; }
    bool operator<(const Decimal &other) const { return compare(other) < 0; }
    bool operator<=(const Decimal &other) const { return compare(other) <= 0; }
    bool operator>(const Decimal &other) const { return compare(other) > 0; }
    bool operator>=(const Decimal &other) const { return compare(other) >= 0; }

    // Plain text with a point as decimal separator and as many decimals as the
    // exponent says: "1234.50", "-0.001", "1200" (never an exponent).
    std::string to_plain() const;
    // Plain text with exactly `decimals` places after rounding.
    std::string to_fixed(int decimals, Rounding mode) const;

private:
    Coefficient coefficient_ = 0;
    int exponent_ = 0;
};

}  // namespace tarvello
