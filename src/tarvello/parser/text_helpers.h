// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small value functions every recogniser of the import shares: amounts,
// dates, lines.

#include "tarvello/core/german_amount.h"
#include "tarvello/core/strip_ends.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace tarvello::parser {

using tarvello::_decimal_amount;

// Options of every recogniser's pattern; the case-insensitive ones add
// CaseInsensitiveOption (Unicode case folding with Unicode properties on).
inline constexpr QRegularExpression::PatternOptions kSensitive =
    QRegularExpression::UseUnicodePropertiesOption;
inline constexpr QRegularExpression::PatternOptions kInsensitive =
    QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption;

// An amount: optional minus, thousands groups ("1.234") or plain digits, then a
// comma or point and two decimals. Unanchored, so 123,456 holds 123,45.
extern const QString AMOUNT;
// The same pattern for matching. Its guard only keeps a search from restarting
// at every digit of a long digit run (which made long runs quadratic); it finds
// exactly the matches AMOUNT finds.
extern const QString AMOUNT_GUARDED;
extern const QRegularExpression AMOUNT_RE;

// A number form: digits, optionally a point or comma and more digits.
extern const QString NUMBER_FORM;
// A German date (5.3.2016, 05/03.2016) and an ISO date (2016-03-05).
extern const QString GERMAN_DATE;
extern const QString ISO_DATE;

// `pattern` with every \b (outside a character class) made a word boundary in the import's
// own sense: between a word character (a Unicode letter, a decimal digit or "_") and a
// character that is none, or the start or end of the text. PCRE's \b also counts
// superscripts and fractions ("²", "½") as word characters, so "IBAN²" would hold no
// "IBAN" as a whole word.
QString with_word_boundaries(const QString &pattern);

// The lines of `text`, broken at every line break Unicode knows (LF, CR, CRLF,
// VT, FF, FS, GS, RS, NEL, LS, PS); a break at the very end adds no line.
// The recognisers of one text all ask for its lines: the last text's lines
// are kept and given again.
QStringList _split_lines(const QString &text);

// The lines of `text` each made _clean_line, kept as _split_lines keeps them.
QStringList every_line_cleaned(const QString &text);

// For each line of `text` (as _split_lines breaks it), whether it holds a
// match of `words`, a pattern that matches no line break. One search of the
// whole text instead of one per line: most lines hold none.
QList<bool> lines_holding(const QString &text, const QRegularExpression &words);

// Every whitespace run made one space, trimmed.
QString _clean_line(const QString &line);

// ISO form of a whole German or ISO date; anything else comes back trimmed.
QString normalise_date(const QString &value);

// The value without whitespace, "€" and "EUR".
QString _amount(const QString &value);

// All non-overlapping amounts of `line`, left to right, as matched (uncleaned).
QList<QRegularExpressionMatch> _all_amounts(const QString &line);

// Whether `c` may be a decimal digit to a pattern's \d: an ASCII digit or any
// character beyond ASCII. Lets a recogniser pass over a line its pattern
// cannot match without asking the pattern.
inline bool may_be_digit(QChar c) {
    return c.unicode() > 0x7f || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The cleaned amount after the last of `labels` (a pattern of alternatives,
// searched case-insensitively) with only colons and whitespace, optionally
// "EUR", between; empty text when no label is followed by an amount.
QString _find_amount(const QString &text, const QString &labels);

}  // namespace tarvello::parser
