// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvello {

// Quantity × unit price less the discount in percent, exact. No value when
// quantity or price is unreadable or the discount lies outside 0 to 100; an
// unreadable discount counts as none.
std::optional<Decimal> line_total(const QString &quantity, const QString &price,
                                  const QString &discount);

struct InvoiceTotals {
    Decimal net;
    Decimal vat;
    Decimal gross;
};

// Net, VAT and gross from the amount entered in the field `source` ("net",
// "vat" or "gross") at `rate` percent, in cents. No value for a rate outside 0
// to 100 or an unknown source.
std::optional<InvoiceTotals> invoice_totals(const QString &source, const Decimal &entered,
                                            const Decimal &rate);

// Amounts that differ by one cent count as equal.
bool differs_by_more_than_a_cent(const Decimal &a, const Decimal &b);

// The warning for an entered line total that is off from quantity × price, or none.
std::optional<QString> position_mismatch(const QString &label, const QString &quantity,
                                         const QString &price, const QString &discount,
                                         const std::optional<Decimal> &entered_total);

// The warnings about the invoice totals: the line sum against the net amount
// (only when a line total was readable) and net + VAT against gross.
QStringList totals_warnings(const std::optional<Decimal> &line_sum,
                            const std::optional<Decimal> &net, const std::optional<Decimal> &vat,
                            const std::optional<Decimal> &gross);

// The status text that lists the warnings.
QString calculation_warning_status(const QStringList &warnings);

}  // namespace tarvello
