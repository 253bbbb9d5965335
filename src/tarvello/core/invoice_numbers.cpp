// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/invoice_numbers.h"

#include <QRegularExpression>

#include <optional>

namespace tarvello {

namespace {

// Counters are compared and counted as digit strings: no length makes them overflow.
QString without_leading_zeros(const QString &digits) {
    // The last digit always stays, so "000" becomes "0" and not an empty text.
    qsizetype start = 0;
    while (start + 1 < digits.size() && digits.at(start) == QLatin1Char('0')) {
        ++start;
    }
    return digits.mid(start);
}

bool counts_higher(const QString &a, const QString &b) {
    const QString x = without_leading_zeros(a);
    const QString y = without_leading_zeros(b);
    // Without leading zeros the longer number is the higher one, and texts of equal length compare
    // digit by digit: "0100" beats "99" because "100" is longer.
    return x.size() != y.size() ? x.size() > y.size() : x > y;
}

QString plus_one(const QString &digits, qsizetype width) {
    QString next = without_leading_zeros(digits);
    qsizetype at = next.size() - 1;
    // Carries by hand: trailing nines become zeros and the digit before them goes up. "0099" with
    // width 4 turns into "00", then "100", then "0100".
    while (at >= 0 && next.at(at) == QLatin1Char('9')) {
        next[at--] = QLatin1Char('0');
    }
    if (at < 0) {
        next.prepend(QLatin1Char('1'));
    } else {
        next[at] = QChar(next.at(at).unicode() + 1);
    }
    // The width is only a minimum; "999" with width 3 grows to "1000".
    return next.rightJustified(width, QLatin1Char('0'));
}

// The highest counter captured by `form` among `taken`, if any matches.
std::optional<QString> highest_counter(const QStringList &taken, const QRegularExpression &form) {
    std::optional<QString> highest;
    for (const QString &number : taken) {
        const QRegularExpressionMatch match = form.match(number.trimmed());
        if (match.hasMatch() && (!highest || counts_higher(match.captured(1), *highest))) {
            // Kept as written, with its leading zeros; plus_one() strips them before counting.
            highest = match.captured(1);
        }
    }
    return highest;
}

// Builds the text around the counter and an expression for numbers of the same form in one pass.
// In 2025, "RE-{JJJJ}-{NNN}" gives the text "RE-2025-" and a counter of width 3, so a highest
// taken "RE-2025-007" leads to "RE-2025-008". As the year is matched literally, counting starts
// again at 1 in a new year.
QString from_pattern(const QStringList &taken, const QString &pattern, const QDate &today) {
    static const QRegularExpression placeholder(QStringLiteral("\\{(JJJJ|JJ|MM|N+)\\}"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    QString form;
    QString before;
    QString after;
    qsizetype width = 0;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString literal = pattern.mid(done, match.capturedStart() - done);
        const QString name = match.captured(1);
        QString value;
        if (name == QLatin1String("JJJJ")) {
            value = QString::number(today.year()).rightJustified(4, QLatin1Char('0'));
        } else if (name == QLatin1String("JJ")) {
            value = QString::number(today.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else if (name == QLatin1String("MM")) {
            value = QString::number(today.month()).rightJustified(2, QLatin1Char('0'));
        }
        (width ? after : before) += literal;
        // Escaped so that a point or bracket in the pattern matches only itself.
        form += QRegularExpression::escape(literal);
        // Only the N placeholder leaves the value empty. A width of 0 means that no counter has
        // come yet; once it is set, all further text goes behind the counter.
        if (value.isEmpty() && width == 0) {
            width = name.size();
            form += QStringLiteral("([0-9]+)");
        } else {
            // A second counter is taken as text: one counter per number.
            const QString text = value.isEmpty() ? match.captured(0) : value;
            (width ? after : before) += text;
            form += QRegularExpression::escape(text);
        }
        done = match.capturedEnd();
    }
    // Without a counter placeholder no next number can be formed, so the result is empty.
    if (width == 0) {
        return QString();
    }
    const QString rest = pattern.mid(done);
    after += rest;
    form += QRegularExpression::escape(rest);
    const QRegularExpression own(QLatin1Char('^') + form + QLatin1Char('$'),
                                 QRegularExpression::UseUnicodePropertiesOption);
    const std::optional<QString> highest = highest_counter(taken, own);
    // When no taken number has this form, counting from "0" gives 1, padded to the width of the
    // placeholder.
    return before + plus_one(highest.value_or(QStringLiteral("0")), width) + after;
}

QString from_newest(const QStringList &taken) {
    // Splits at the last run of digits. The lazy first group leaves the whole run to the second:
    // "2025-0042a" gives "2025-", "0042" and "a".
    static const QRegularExpression last_digits(QStringLiteral("^(.*?)([0-9]+)([^0-9]*)$"),
                                                QRegularExpression::UseUnicodePropertiesOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    // The list is expected newest first: the first entry with a digit sets the form, and entries
    // without digits are passed over.
    for (const QString &number : taken) {
        const QRegularExpressionMatch newest = last_digits.match(number.trimmed());
        if (!newest.hasMatch()) {
            continue;
        }
        const QString before = newest.captured(1);
        const QString after = newest.captured(3);
        const QRegularExpression same_form(QLatin1Char('^') + QRegularExpression::escape(before) +
                                               QStringLiteral("([0-9]+)") +
                                               QRegularExpression::escape(after) + QLatin1Char('$'),
                                           QRegularExpression::UseUnicodePropertiesOption);
        // The counter continues from the highest number of that form, not from the newest: "RE-9"
        // ahead of "RE-12" gives "RE-13". The entry that set the form matches it too, so there is
        // always a highest counter to dereference.
        return before + plus_one(*highest_counter(taken, same_form), newest.captured(2).size()) +
               after;
    }
    return QString();
}

}  // namespace

// A blank pattern continues the form of the numbers already taken. Either way the result can be
// empty, which means that no number could be suggested.
QString next_invoice_number(const QStringList &taken, const QString &pattern, const QDate &today) {
    return pattern.trimmed().isEmpty() ? from_newest(taken)
                                       : from_pattern(taken, pattern.trimmed(), today);
}

}  // namespace tarvello
