// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/german_amount.h"

namespace tarvello {

namespace {

// Comma present: it is the decimal separator and points only group digits.
QString to_point_notation(QString text) {
    // "1.234,56" becomes "1234.56", while "1.234" without a comma stays and means 1.234. Two
    // commas become two points, which Decimal::from_plain() refuses.
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return text;
}

std::optional<Decimal> plain_decimal(const QString &text) {
    // Non-ASCII characters (other scripts' digits, odd signs) never form a number.
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    return Decimal::from_plain(text.toStdString());
}

}  // namespace

std::optional<Decimal> _to_decimal(const QString &value) {
    QString text = value;
    text.remove(QStringLiteral("€"));
    text.remove(QLatin1Char('%'));
    // Blanks go inside the number too, so "1 234,50 €" reads as 1234.50. Only the plain space is
    // removed here; a no-break space between digits still makes the text invalid.
    text.remove(QLatin1Char(' '));
    text = text.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    return plain_decimal(to_point_notation(text));
}

namespace {

// `decimals` places, rounded half away from zero, thousands grouped by points.
QString grouped_fixed(const Decimal &value, int decimals) {
    const std::string plain = value.to_fixed(decimals, Rounding::HalfAwayFromZero);
    const bool negative = !plain.empty() && plain[0] == '-';
    // The sign is split off first, or it would be counted as a digit in the grouping.
    const std::string digits = plain.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    const std::string fraction = digits.substr(point + 1);

    std::string grouped;
    grouped.reserve(whole.size() + whole.size() / 3 + 6);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A point goes in where the number of digits still to come is a multiple of three:
        // "1234567" gets one before the 2 and one before the 5.
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            grouped.push_back('.');
        }
        grouped.push_back(whole[i]);
    }
    return QString::fromStdString((negative ? "-" : "") + grouped + "," + fraction);
}

}  // namespace

QString _money(const Decimal &value) { return grouped_fixed(value, 2); }

QString _price(const Decimal &value) {
    for (const int decimals : {3, 4}) {
        // The shortest form that keeps the value wins: 0.125 gives "0,125", 0.1250 the same. A
        // price with five decimals such as 0.12345 fits neither and is shown as "0,12".
        if (value.rounded(2, Rounding::HalfAwayFromZero) != value &&
            value.rounded(decimals, Rounding::HalfAwayFromZero) == value) {
            return grouped_fixed(value, decimals);
        }
    }
    return grouped_fixed(value, 2);
}

Decimal _decimal_amount(const QString &value) {
    const QString text = value.trimmed();
    // Stricter than _to_decimal(): currency and percent signs or inner blanks aren't removed, so
    // "12 €" throws.
    if (auto amount = plain_decimal(to_point_notation(text))) {
        return *amount;
    }
    throw InvalidAmountError("„" + value.toStdString() + "“ ist keine Zahl.");
}

}  // namespace tarvello
