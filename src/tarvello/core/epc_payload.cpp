// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/epc_payload.h"

#include <QRegularExpression>
#include <QStringList>

namespace tarvello {

namespace {

// The first `limit` characters, never half a surrogate pair.
QString at_most(const QString &text, qsizetype limit) {
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < limit && units < text.size(); ++taken) {
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    }
    return text.left(units);
}

// Line breaks would shift every following field of the code.
QString one_line(const QString &text) { return text.simplified(); }

}  // namespace

std::optional<QString> checked_iban(const QString &iban) {
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    QString plain = iban.toUpper();
    plain.remove(QLatin1Char(' '));
    if (!form.match(plain).hasMatch()) {
        return std::nullopt;
    }
    // ISO 13616: the country and check digits go last, letters count as 10 to 35, mod 97 is 1.
    const QString moved = plain.mid(4) + plain.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1 ? std::optional(plain) : std::nullopt;
}

std::optional<QString> epc_payload(const QString &bic, const QString &name, const QString &iban,
                                   const Decimal &amount, const QString &reference) {
    const std::optional<QString> account = checked_iban(iban);
    const QString payee = at_most(one_line(name), 70);
    const Decimal cents = amount.rounded(2, Rounding::HalfAwayFromZero);
    if (!account || payee.isEmpty() || cents < Decimal(1, -2) || cents > Decimal(99999999999, -2)) {
        return std::nullopt;
    }
    QString code = one_line(bic).toUpper();
    code.remove(QLatin1Char(' '));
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
