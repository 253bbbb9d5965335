// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/epc_payload.h"

#include "tarvello/core/iban.h"

#include <QStringList>

namespace tarvello {

namespace {

// The first `limit` characters, never half a surrogate pair.
QString at_most(const QString &text, qsizetype limit) {
    // Counts UTF-16 units while `taken` counts characters. With a limit of 2, a text of one
    // letter, one surrogate pair and another letter gives 3 units, the letter and the whole pair.
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < limit && units < text.size(); ++taken) {
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return text.left(units);
}

// Line breaks would shift every following field of the code.
QString one_line(const QString &text) { return text.simplified(); }

}  // namespace

std::optional<QString> epc_payload(const QString &bic, const QString &name, const QString &iban,
                                   const Decimal &amount, const QString &reference) {
    const std::optional<QString> account = checked_iban(iban);
    const QString payee = at_most(one_line(name), 70);
    const Decimal cents = amount.rounded(2, Rounding::HalfAwayFromZero);
    // The rounded amount is checked, since that is what the code carries: 0.004 becomes 0.00 and
    // is refused, 0.005 becomes 0.01 and passes.
    if (!account || payee.isEmpty() || cents < Decimal(1, -2) || cents > Decimal(99999999999, -2)) {
        return std::nullopt;
    }
    QString code = one_line(bic).toUpper();
    code.remove(QLatin1Char(' '));
    // Readers tell the fields apart by their line alone, so the order is fixed and an empty field,
    // such as a missing BIC, still keeps its line.
    const QStringList lines = {
        QStringLiteral("BCD"),
        QStringLiteral("002"),
        QStringLiteral("1"),  // UTF-8
        QStringLiteral("SCT"),
        code,
        payee,
        *account,
        QStringLiteral("EUR") +
            QString::fromStdString(cents.to_fixed(2, Rounding::HalfAwayFromZero)),
        QString(),  // purpose
        QString(),  // structured reference
        at_most(one_line(reference), 140),
    };
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tarvello
