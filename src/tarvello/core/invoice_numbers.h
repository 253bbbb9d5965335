// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tarvello {

// The number a new invoice is proposed, from the numbers already given out
// (`taken`, newest first).
//
// With a `pattern` such as "RE-{JJJJ}-{NNNN}": {JJJJ} is the year of `today`,
// {JJ} its last two digits, {MM} its month, and a run of N in braces the
// counter, at least as many digits as N. The counter follows the highest taken
// number of the same year (and month) and starts at 1 in a new one.
//
// Without a pattern the newest taken number that ends in digits sets the form:
// the highest taken number with the same text around its last digit run is
// counted up, keeping its digit count (RE-2024-0042 gives RE-2024-0043).
// Empty when there is nothing to count from, or the pattern has no counter.
QString next_invoice_number(const QStringList &taken, const QString &pattern, const QDate &today);

}  // namespace tarvello
