// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/decimal.h"

#include <algorithm>
#include <stdexcept>

namespace tarvello {

namespace {

using Coefficient = Decimal::Coefficient;

// Unlike std::isdigit this depends on no locale and takes negative char values, so bytes of UTF-8
// text are simply not digits.
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

Coefficient power_of_ten(unsigned exponent) {
    return boost::multiprecision::pow(Coefficient(10), exponent);
}

// Counts the decimal digits without the sign; zero counts as one digit. divided_by() uses it to
// scale its dividend and to find how many quotient digits are surplus.
std::size_t digit_count(const Coefficient &value) {
    if (value.is_zero()) {
        return 1;
    }
    std::string text = value.str();
    return text.size() - (text[0] == '-' ? 1 : 0);
}

// Divides `value` by 10^places and rounds the integer result by `mode`.
// `sticky` tells that something non-zero was already discarded below the
// removed digits, which breaks a tie upwards.
Coefficient round_off_digits(const Coefficient &value, unsigned places, Rounding mode,
                             bool sticky = false) {
    if (places == 0) {
        return value;
    }
    // Rounding works on the magnitude, so -2.345 and 2.345 round symmetrically; the sign is put
    // back at the end.
    const bool negative = value.sign() < 0;
    const Coefficient magnitude = negative ? Coefficient(-value) : value;
    const Coefficient divisor = power_of_ten(places);
    Coefficient quotient = magnitude / divisor;
    const Coefficient remainder = magnitude % divisor;
    // Comparing twice the remainder with the divisor finds the half without a fraction. For 2345
    // with one place removed, the quotient is 234 and the remainder 5, so twice is 10 and equals
    // the divisor: a tie.
    const Coefficient twice = remainder * 2;
    bool up = false;
    if (twice > divisor || (twice == divisor && sticky)) {
        up = true;
    } else if (twice == divisor) {
        // In a tie HalfEven goes up only from an odd quotient: 2345 gives 234, 2355 gives 236.
        // HalfAwayFromZero gives 235 and 236.
        up = mode == Rounding::HalfAwayFromZero || (quotient % 2) != 0;
    }
    if (up) {
        ++quotient;
    }
    return negative ? Coefficient(-quotient) : quotient;
}

// Brings both values to the smaller exponent so their coefficients line up.
std::pair<Coefficient, Coefficient> aligned(const Decimal &a, const Decimal &b, int &exponent) {
    // 1.5 is (15, -1) and 0.25 is (25, -2). The common exponent is -2, so 15 becomes 150 while 25
    // stays, and a sum reads 175 with exponent -2, which is 1.75. Scaling only ever multiplies, so
    // no digit is lost.
    exponent = std::min(a.exponent(), b.exponent());
    Coefficient ca = a.coefficient();
    Coefficient cb = b.coefficient();
    if (a.exponent() > exponent) {
        ca *= power_of_ten(static_cast<unsigned>(a.exponent() - exponent));
    }
    if (b.exponent() > exponent) {
        cb *= power_of_ten(static_cast<unsigned>(b.exponent() - exponent));
    }
    return {ca, cb};
}

// Parses sign, digits and point; returns the position after the mantissa.
std::optional<Decimal> parse_mantissa(std::string_view text, std::size_t &pos) {
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::string digits;
    std::size_t integer_digits = 0;
    std::size_t fraction_digits = 0;
    bool seen_point = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (is_ascii_digit(c)) {
            digits.push_back(c);
            (seen_point ? fraction_digits : integer_digits) += 1;
        } else if (c == '.' && !seen_point) {
            // The point is not stored, only the digits after it are counted. A second point ends
            // the mantissa, and the callers then reject it as leftover text.
            seen_point = true;
        } else {
            break;
        }
    }
    // Digits on one side of the point are enough, but a lone sign or point gives no value. Leading
    // zeros count towards the limit.
    if (digits.empty() || digits.size() > Decimal::kMaxDigits) {
        return std::nullopt;
    }
    // cpp_int reads a leading 0 as octal, so the digits go in without them.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    // For "000" nothing but zeros is found, and the bound above keeps the last one, so the text is
    // never empty.
    Coefficient coefficient(digits.substr(first));
    if (negative) {
        coefficient = -coefficient;
    }
    // "12.34" becomes 1234 with exponent -2; "1.50" keeps its zero as 150 with exponent -2.
    return Decimal(coefficient, -static_cast<int>(fraction_digits));
}

}  // namespace

Decimal::Decimal(long long value) : coefficient_(value) {}

// Stores both parts as given, without dropping trailing zeros. rounded() and to_plain() need this
// to show 1.50 rather than 1.5.
Decimal::Decimal(Coefficient coefficient, int exponent)
    : coefficient_(std::move(coefficient)), exponent_(exponent) {}

std::optional<Decimal> Decimal::from_plain(std::string_view text) {
    std::size_t pos = 0;
    auto value = parse_mantissa(text, pos);
    // The mantissa parser stops at the first character it can't use, so anything left over makes
    // the whole text invalid.
    if (!value || pos != text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Decimal> Decimal::from_scientific(std::string_view text) {
    std::size_t pos = 0;
    auto value = parse_mantissa(text, pos);
    if (!value) {
        return std::nullopt;
    }
    if (pos == text.size()) {
        return value;
    }
    if (text[pos] != 'e' && text[pos] != 'E') {
        return std::nullopt;
    }
    ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // An exponent letter needs at least one digit after it: "1e" and "1e+" give no value.
    if (pos == text.size()) {
        return std::nullopt;
    }
    long long shift = 0;
    for (; pos < text.size(); ++pos) {
        if (!is_ascii_digit(text[pos])) {
            return std::nullopt;
        }
        shift = shift * 10 + (text[pos] - '0');
        // Checked after every digit, so shift can't grow past about a million and never overflows,
        // however long the exponent text is.
        if (shift > kMaxExponent) {
            return std::nullopt;  // far beyond any amount; refuse rather than allocate
        }
    }
    const long long exponent = value->exponent_ + (negative ? -shift : shift);
    // The decimals of the mantissa count too: "0.1e-100000" has a permitted shift but would end at
    // exponent -100001.
    if (exponent > kMaxExponent || exponent < -kMaxExponent) {
        return std::nullopt;
    }
    return Decimal(value->coefficient_, static_cast<int>(exponent));
}

Decimal Decimal::abs() const { return is_negative() ? -*this : *this; }

Decimal Decimal::operator-() const { return Decimal(-coefficient_, exponent_); }

Decimal Decimal::operator+(const Decimal &other) const {
    int exponent = 0;
    auto [a, b] = aligned(*this, other, exponent);
    return Decimal(a + b, exponent);
}

Decimal Decimal::operator-(const Decimal &other) const {
    int exponent = 0;
    auto [a, b] = aligned(*this, other, exponent);
    return Decimal(a - b, exponent);
}

Decimal Decimal::operator*(const Decimal &other) const {
    // Exponents add as coefficients multiply: 1.5 × 0.25 is 15 × 25 = 375 with exponent -1 + -2 =
    // -3, so 0.375.
    return Decimal(coefficient_ * other.coefficient_, exponent_ + other.exponent_);
}

Decimal Decimal::divided_by(const Decimal &divisor) const {
    if (divisor.is_zero()) {
        throw std::domain_error("Division durch null");
    }
    // A zero dividend gives a plain 0 whatever the exponents were, so the scaling below only sees
    // non-zero numbers.
    if (is_zero()) {
        return Decimal(0, 0);
    }
    const bool negative = is_negative() != divisor.is_negative();
    const Coefficient dividend =
        coefficient_.sign() < 0 ? Coefficient(-coefficient_) : coefficient_;
    const Coefficient by =
        divisor.coefficient_.sign() < 0 ? Coefficient(-divisor.coefficient_) : divisor.coefficient_;

    // Scale the dividend so that the integer quotient has more than 28 digits,
    // then round the surplus away, with the division remainder as sticky bit.
    const long long scale =
        std::max<long long>(0, kDivisionDigits + 1 + static_cast<long long>(digit_count(by)) -
                                   static_cast<long long>(digit_count(dividend)));
    // The scaled dividend has at least 29 digits more than the divisor, so the quotient has at
    // least 29. For 10 / 4 the scale is 29 + 1 - 2 = 28, and the quotient is 25 followed by 27
    // zeros.
    const Coefficient scaled = dividend * power_of_ten(static_cast<unsigned>(scale));
    Coefficient quotient = scaled / by;
    // Without this, a quotient whose surplus is exactly a half would be taken for a tie although
    // the true value lies above it.
    const bool sticky = Coefficient(scaled % by) != 0;
    long long exponent = static_cast<long long>(exponent_) - divisor.exponent_ - scale;

    const std::size_t digits = digit_count(quotient);
    if (digits > static_cast<std::size_t>(kDivisionDigits)) {
        const auto surplus = static_cast<unsigned>(digits - kDivisionDigits);
        quotient = round_off_digits(quotient, surplus, Rounding::HalfEven, sticky);
        exponent += surplus;
        // 28 nines rounded up become a 1 with 28 zeros, one digit too many. The last digit is then
        // zero, so dividing by ten loses nothing.
        if (digit_count(quotient) >
            static_cast<std::size_t>(kDivisionDigits)) {  // 999.. rounded up
            quotient /= 10;
            exponent += 1;
        }
    }
    // Drop trailing zeros so that 10 / 4 reads 2.5, not 2.500000…
    while (!quotient.is_zero() && quotient % 10 == 0 && exponent < 0) {
        // Stops at exponent 0, so 1000 / 10 stays 100 and doesn't become 1 with exponent 2.
        quotient /= 10;
        exponent += 1;
    }
    return Decimal(negative ? Coefficient(-quotient) : quotient, static_cast<int>(exponent));
}

Decimal Decimal::rounded(int decimals, Rounding mode) const {
    const long long target = -static_cast<long long>(decimals);
    // Fewer decimals than asked for: 1.5 is (15, -1), the target for two places is -2, so one zero
    // is added and the result is (150, -2). Both branches return exactly the target exponent, on
    // which to_fixed() relies.
    if (exponent_ >= target) {
        const auto pad = static_cast<unsigned>(exponent_ - target);
        return Decimal(coefficient_ * power_of_ten(pad), static_cast<int>(target));
    }
    const auto places = static_cast<unsigned>(target - exponent_);
    return Decimal(round_off_digits(coefficient_, places, mode), static_cast<int>(target));
}

int Decimal::compare(const Decimal &other) const {
    // Different signs settle the order without scaling either coefficient, which can be costly
    // when the exponents lie far apart.
    if (coefficient_.sign() != other.coefficient_.sign()) {
        return coefficient_.sign() < other.coefficient_.sign() ? -1 : 1;
    }
    int exponent = 0;
    auto [a, b] = aligned(*this, other, exponent);
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string Decimal::to_plain() const {
    const bool negative = is_negative();
    std::string digits = (negative ? Coefficient(-coefficient_) : coefficient_).str();
    if (exponent_ > 0) {
        // Zero with a positive exponent is written as "0", not as a row of zeros.
        if (!coefficient_.is_zero()) {
            digits.append(static_cast<std::size_t>(exponent_), '0');
        }
    } else if (exponent_ < 0) {
        const auto decimals = static_cast<std::size_t>(-static_cast<long long>(exponent_));
        // Leaves at least one digit before the point: for 5 with exponent -3, three zeros make
        // "0005" and the point then gives "0.005".
        if (digits.size() <= decimals) {
            digits.insert(0, decimals - digits.size() + 1, '0');
        }
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

std::string Decimal::to_fixed(int decimals, Rounding mode) const {
    return rounded(decimals, mode).to_plain();
}

}  // namespace tarvello
