// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/leitweg_id.h"

#include <QRegularExpression>

namespace tarvello {

namespace {

// The remainder modulo 97 of the number the text stands for, letters counting
// 10 (A) to 35 (Z), as IBANs are checked.
int mod97(const QString &text) {
    // Taking the remainder after each character gives the same result as dividing the whole
    // number, which would be far too long for an int; here the value stays at or below 96 * 100 +
    // 35.
    int remainder = 0;
    for (const QChar c : text) {
        const int value = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - 'A' + 10;
        // A letter stands for two decimal digits, so the remainder moves two places instead of
        // one: "1A" is read as 110, which leaves 13.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    return remainder;
}

}  // namespace

bool looks_like_leitweg_id(const QString &reference) {
    // The part after the first hyphen may be empty, so an unfinished "04011000-" already counts as
    // an attempt and can be reported by leitweg_id_problem().
    static const QRegularExpression shape(QStringLiteral("^[0-9]+-[0-9A-Za-z-]*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return shape.match(reference.trimmed()).hasMatch();
}

std::optional<QString> leitweg_id_problem(const QString &leitweg_id) {
    static const QRegularExpression format(
        QStringLiteral("^([0-9]{2,12})(?:-([0-9A-Za-z]{1,30}))?-([0-9]{2})$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QString id = leitweg_id.trimmed();
    const QRegularExpressionMatch match = format.match(id);
    if (!match.hasMatch()) {
        return QStringLiteral(
                   "Leitweg-ID „%1“ hat nicht die Form Grobadressierung (2 bis 12 Ziffern), "
                   "optional Feinadressierung (bis 30 Buchstaben oder Ziffern) und zwei "
                   "Prüfziffern, getrennt durch Bindestriche (z. B. 04011000-1234512345-06).")
            .arg(id);
    }
    // The hyphens lie outside the captures, and an absent fine part adds an empty string. For
    // 04011000-1234512345-06 the digits 04011000123451234506 leave 1, so the check digits fit.
    if (mod97(match.captured(1) + match.captured(2) + match.captured(3)) != 1) {
        return QStringLiteral(
                   "Leitweg-ID „%1“: Die Prüfziffern stimmen nicht. Bitte die Leitweg-ID mit "
                   "der Angabe des Auftraggebers vergleichen.")
            .arg(id);
    }
    return std::nullopt;
}

}  // namespace tarvello
