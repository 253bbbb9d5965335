// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The preflight's readers of single values: amounts, dates and units.
#include "tarvello/zugferd_export/preflight.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

namespace tarvello::zugferd_export {

namespace {

// Used before an amount goes to the number parser: digits of other scripts, or a no-break space
// inside the number, make it an invalid amount instead of reaching Decimal.
bool is_ascii(const QString &text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x7f) {
            return false;
        }
    }
    return true;
}

// Beyond these no invoice goes; the bound keeps absurd input such as 1E99999
// from costing seconds of arithmetic and a page-long message.
const Decimal AMOUNT_LIMIT(1, 15);
// The smallest power of ten an amount may use, which allows ten decimal places: an exponent of -10
// passes, -11 is refused. It belongs with the limit message in _decimal, which names the same
// figure.
constexpr int FINEST_EXPONENT = -10;

// The text as the message quotes it: long pasted texts are cut short.
QString quoted(const QString &value) {
    // The cut applies from the 61st character on; a text of exactly 60 is quoted whole and without
    // the ellipsis.
    constexpr qsizetype shown = 60;
    return value.size() <= shown ? value : value.left(shown) + QStringLiteral("…");
}

// A group that took no part in the match is captured as empty text and becomes 0, so callers first
// find out which alternative of the pattern matched.
int number(const QRegularExpressionMatch &match, int group) {
    return match.captured(group).toInt();
}

// The day of an ISO week date; an invalid date when the week or day does not exist.
QDate iso_week_date(int year, int week, int day) {
    if (day < 1 || day > 7) {
        return {};
    }
    const QDate january_4(year, 1, 4);  // always in week 1
    if (!january_4.isValid()) {
        return {};
    }
    // Steps back from 4 January to the Monday of week 1, then forward by weeks and days. For
    // 2026-W01-1, 4 January is a Sunday (7), so the shift is 1 - 7 = -6 days and the result is 29
    // December 2025.
    const QDate date = january_4.addDays(1 - january_4.dayOfWeek() + (week - 1) * 7 + (day - 1));
    int week_year = 0;
    // The sum above also yields a date for weeks that do not exist, so the date is asked for its
    // own week. 2025-W53-1 lands on 29 December 2025, which is week 1 of 2026, and is refused;
    // week 00 fails the same way.
    if (date.weekNumber(&week_year) != week || week_year != year) {
        return {};
    }
    return date;
}

QDate iso_date(const QString &text) {
    // Each pattern has two alternatives, with and without hyphens, so a mixed form such as
    // 2026-0131 matches neither. The parts sit in groups 1 to 3 or 4 to 6, and a filled group 1
    // tells which.
    static const QRegularExpression calendar(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})$|^([0-9]{4})([0-9]{2})([0-9]{2})$"));
    static const QRegularExpression week(
        QStringLiteral("^([0-9]{4})-W([0-9]{2})(?:-([0-9]))?$|^([0-9]{4})W([0-9]{2})([0-9])?$"));
    if (const auto match = calendar.match(text); match.hasMatch()) {
        const int first = match.capturedLength(1) > 0 ? 1 : 4;
        // Returned even when the day does not exist: 2026-02-30 gives an invalid date, which the
        // caller has to test with isValid().
        return QDate(number(match, first), number(match, first + 1), number(match, first + 2));
    }
    if (const auto match = week.match(text); match.hasMatch()) {
        const int first = match.capturedLength(1) > 0 ? 1 : 4;
        const QString day = match.captured(first + 2);
        // A week without a day means its Monday.
        return iso_week_date(number(match, first), number(match, first + 1),
                             day.isEmpty() ? 1 : day.toInt());
    }
    return {};
}

// Day, month and year with the given separator; two-digit years 00–68 are 20xx.
QDate day_month_year(const QString &text) {
    // Two-digit years are accepted only with dots; the form with slashes needs all four digits.
    static const QRegularExpression forms[] = {
        QRegularExpression(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{4})$")),
        QRegularExpression(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$")),
        QRegularExpression(QStringLiteral("^([0-9]{1,2})\\.([0-9]{1,2})\\.([0-9]{2})$")),
    };
    for (const QRegularExpression &form : forms) {
        const auto match = form.match(text);
        if (!match.hasMatch()) {
            continue;
        }
        int year = number(match, 3);
        // The length of the text decides, not the number: "26" becomes 2026, "68" 2068 and "69"
        // 1969, while a year typed with four digits stays as it is.
        if (match.capturedLength(3) == 2) {
            year += year <= 68 ? 2000 : 1900;
        }
        const QDate date(year, number(match, 2), number(match, 1));
        if (date.isValid()) {
            return date;
        }
    }
    return {};
}

}  // namespace

Decimal _decimal(const QString &value, const QString &label) {
    QString text = value.trimmed();
    text.remove(QStringLiteral("€"));
    text.remove(QStringLiteral("EUR"));
    text.remove(QLatin1Char('%'));
    text.remove(QLatin1Char(' '));
    // Tested after the signs are removed, so a lone "€" or "%" counts as missing, not as invalid.
    if (text.isEmpty()) {
        throw ExportPreflightError(label + QStringLiteral(": Angabe fehlt."));
    }
    // A comma marks German notation: the dots are thousands separators and go first, then the
    // comma becomes the decimal point, so "1.234,56" turns into 1234.56. In the reverse order the
    // new decimal point would be removed too. Without a comma a dot stays the decimal point, as in
    // "12.50".
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    std::optional<Decimal> amount;
    // The amount stays empty for other characters, so they end in the same message as a text the
    // parser refuses.
    if (is_ascii(text)) {
        amount = Decimal::from_scientific(text.toStdString());
    }
    if (!amount) {
        throw ExportPreflightError(label + QStringLiteral(": „") + quoted(value) +
                                   QStringLiteral("“ ist kein gültiger Betrag."));
    }
    // The size is compared without the sign, so the bound holds for negative amounts as well:
    // 999999999999999 passes and 1E15 does not.
    if (amount->abs() >= AMOUNT_LIMIT || amount->exponent() < FINEST_EXPONENT) {
        throw ExportPreflightError(label + QStringLiteral(": „") + quoted(value) +
                                   QStringLiteral("“ liegt außerhalb des unterstützten Bereichs "
                                                  "(höchstens 15 Stellen vor und 10 Stellen nach "
                                                  "dem Komma)."));
    }
    return *amount;
}

// Returns a valid date or throws. The ISO forms come first, then day, month and year; no text fits
// both groups, because they use different separators.
QDate _date(const QString &value, const QString &label) {
    const QString text = value.trimmed();
    QDate date = iso_date(text);
    if (!date.isValid()) {
        date = day_month_year(text);
    }
    if (!date.isValid()) {
        throw ExportPreflightError(
            label + QStringLiteral(": Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen."));
    }
    return date;
}

QString _unit_code(const QString &unit) {
    // Every unit the item table offers, and the usual short and plural forms.
    static const std::pair<const char *, const char *> codes[] = {
        {"stück", "C62"},    {"stk", "C62"},     {"st", "C62"},     {"pauschale", "C62"},
        {"pauschal", "C62"}, {"einheit", "C62"}, {"tag", "DAY"},    {"tage", "DAY"},
        {"tag(e)", "DAY"},   {"std", "HUR"},     {"stunde", "HUR"}, {"stunden", "HUR"},
        {"h", "HUR"},        {"km", "KMT"},      {"kg", "KGM"},     {"liter", "LTR"},
        {"l", "LTR"},        {"m", "MTR"},       {"meter", "MTR"},  {"m²", "MTK"},
        {"m2", "MTK"},       {"qm", "MTK"},      {"m³", "MTQ"},     {"m3", "MTQ"},
        {"cbm", "MTQ"},      {"monat", "MON"},   {"monate", "MON"}, {"woche", "WEE"},
        {"wochen", "WEE"},   {"set", "SET"},     {"sets", "SET"},
    };
    // Case, outer blanks and dots do not matter: " Std. " becomes "std" and gives HUR. Keys in the
    // table must therefore be in lower case and without dots, or they can never match.
    QString key = unit.trimmed().toLower();
    key.remove(QLatin1Char('.'));
    for (const auto &[text, code] : codes) {
        // The table holds UTF-8 bytes, and "stück", "m²" and "m³" go beyond ASCII, so the text is
        // decoded as UTF-8 before it is compared.
        if (key == QString::fromUtf8(text)) {
            return QString::fromLatin1(code);
        }
    }
    // A blank unit would leave empty quotation marks in the message, so a placeholder is shown for
    // it.
    const QString shown = unit.trimmed().isEmpty() ? QStringLiteral("(leer)") : unit;
    throw ExportPreflightError(
        QStringLiteral("Position mit Einheit „") + shown +
        QStringLiteral("“: Einheit ist nicht eindeutig zuordenbar. Bitte eine unterstützte "
                       "Einheit verwenden (Stück, Stunde, Tag, Woche, Monat, Pauschale, Set, "
                       "Einheit, km, m, m², m³, kg oder Liter)."));
}

}  // namespace tarvello::zugferd_export
