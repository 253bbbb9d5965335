// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/amount_rules.h"

#include "tarvello/core/german_amount.h"

namespace tarvello {

namespace {

// Calculates line totals and invoice amounts in exact decimals and compares entered amounts with
// them. Text is parsed on the way in, and a missing or unreadable amount leads to no result or no
// warning instead of an error. Line totals stay unrounded until position_mismatch compares them,
// while invoice amounts are rounded to cents at each derived value. The functions share no
// changing state and can be called in any order.
const Decimal kHundred(100);

// Halves move away from zero: 2.345 becomes 2.35 and -2.345 becomes -2.35.
Decimal in_cents(const Decimal &value) { return value.rounded(2, Rounding::HalfAwayFromZero); }

}  // namespace

// 3 × 19,99 less 10 % gives 59.97 × 90 × 0.01 = 53.973; rounding is left to the caller.
std::optional<Decimal> line_total(const QString &quantity, const QString &price,
                                  const QString &discount) {
    const std::optional<Decimal> q = _to_decimal(quantity);
    const std::optional<Decimal> p = _to_decimal(price);
    const Decimal d = _to_decimal(discount).value_or(Decimal(0));
    if (!q || !p || d < Decimal(0) || d > kHundred) {
        return std::nullopt;
    }
    // (100 − D) / 100 is exact: a shift of the decimal point, no rounded quotient.
    return *q * *p * (kHundred - d) * Decimal(1, -2);
}

std::optional<InvoiceTotals> invoice_totals(const QString &source, const Decimal &entered,
                                            const Decimal &rate) {
    if (rate < Decimal(0) || rate > kHundred) {
        return std::nullopt;
    }
    const Decimal amount = in_cents(entered);
    const Decimal share = rate * Decimal(1, -2);
    InvoiceTotals totals;
    if (source == QLatin1String("net")) {
        totals.net = amount;
        totals.vat = in_cents(amount * share);
        totals.gross = totals.net + totals.vat;
    } else if (source == QLatin1String("gross")) {
        totals.gross = amount;
        // Only the net is rounded and the VAT is the remainder, so both add up to the entered
        // gross. 100.00 at 19 gives 84.03 net and 15.97 VAT.
        totals.net = in_cents(amount.divided_by(Decimal(1) + share));
        totals.vat = totals.gross - totals.net;
    } else if (source == QLatin1String("vat")) {
        totals.vat = amount;
        // Rate 0 gives net 0 instead of a division by zero. Otherwise 190.00 at 19 gives 19000 /
        // 19 = 1000.00.
        totals.net = rate.is_zero() ? Decimal(0) : in_cents((amount * kHundred).divided_by(rate));
        totals.gross = totals.net + totals.vat;
    } else {
        return std::nullopt;
    }
    return totals;
}

bool differs_by_more_than_a_cent(const Decimal &a, const Decimal &b) {
    return (a - b).abs() > CENT;
}

std::optional<QString> position_mismatch(const QString &label, const QString &quantity,
                                         const QString &price, const QString &discount,
                                         const std::optional<Decimal> &entered) {
    const std::optional<Decimal> computed = line_total(quantity, price, discount);
    if (!computed || !entered) {
        return std::nullopt;
    }
    // Rounded before comparing: 53.973 becomes 53.97, so an entered 53.98 passes and 53.99 is
    // reported.
    const Decimal expected = in_cents(*computed);
    if (!differs_by_more_than_a_cent(expected, *entered)) {
        return std::nullopt;
    }
    return QStringLiteral("Position %1: erwartet %2 €, eingetragen %3 €")
        .arg(label, _money(expected), _money(*entered));
}

QStringList totals_warnings(const std::optional<Decimal> &line_sum,
                            const std::optional<Decimal> &net, const std::optional<Decimal> &vat,
                            const std::optional<Decimal> &gross) {
    QStringList warnings;
    // Each check runs only when all its amounts are present, and both can report at once.
    if (net && line_sum && differs_by_more_than_a_cent(*line_sum, *net)) {
        warnings << QStringLiteral("Positionssumme %1 € weicht vom Nettobetrag %2 € ab")
                        .arg(_money(*line_sum), _money(*net));
    }
    if (net && vat && gross && differs_by_more_than_a_cent(*net + *vat, *gross)) {
        warnings << QStringLiteral(
            "Netto + Umsatzsteuer stimmt nicht mit dem Gesamtbetrag überein");
    }
    return warnings;
}

QString calculation_warning_status(const QStringList &warnings) {
    return QStringLiteral("Prüfhinweis: ") + warnings.join(QStringLiteral("; ")) +
           QStringLiteral(". Bitte Angaben prüfen.");
}

}  // namespace tarvello
