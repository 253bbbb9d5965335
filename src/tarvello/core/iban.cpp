// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/iban.h"

#include <QRegularExpression>

namespace tarvello {

std::optional<QString> checked_iban(const QString &iban) {
    static const QRegularExpression form(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    QString plain = iban.toUpper();
    plain.remove(QLatin1Char(' '));
    if (!form.match(plain).hasMatch()) {
        return std::nullopt;
    }
    // The country and check digits go last, letters count as 10 to 35, mod 97 is 1.
    const QString moved = plain.mid(4) + plain.left(4);
    int remainder = 0;
    for (const QChar c : moved) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder == 1 ? std::optional(plain) : std::nullopt;
}

}  // namespace tarvello
