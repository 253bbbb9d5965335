// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/recipient_payment.h"

#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/text_helpers.h"

#include <optional>

namespace tarvello::parser {

namespace {

const QString LABEL_WORDS = with_word_boundaries(
    QStringLiteral(R"(Rechnungs[- ]?(?:Nr|nummer|datum)|Kunden\s*Nr\.?|\bDatum\s*:)"));

// Lines such as "Herr" alone are salutations, not part of the address.
bool is_salutation(const QString &line) {
    static const QRegularExpression pattern(QStringLiteral(R"(\A(?:Firma|Familie|Herr|Frau)\z)"),
                                            kInsensitive);
    return pattern.match(line).hasMatch();
}

std::pair<QString, QString> name_and_address(const QStringList &block) {
    if (block.size() < 2) {
        return {};
    }
    return {block.first(), block.mid(1).join(QStringLiteral(", "))};
}

// The greeting way: the lines between the last label line above the greeting
// and the greeting. Nothing when there is no greeting or no label line above it.
// `lines` are the cleaned lines of `text`, where one search finds the lines
// that may greet (and below, those that may hold a marker).
std::optional<std::pair<QString, QString>> recipient_above_greeting(const QStringList &lines,
                                                                    const QString &text) {
    static const QRegularExpression greeting(
        with_word_boundaries(QStringLiteral(R"(\A(?:Sehr geehrte|Guten Tag|Hallo\b))")),
        kInsensitive);
    static const QRegularExpression label(
        QStringLiteral(R"(%1|Leistungszeitraum|Fällig am)").arg(LABEL_WORDS), kInsensitive);
    static const QRegularExpression greeting_word(QStringLiteral("sehr|guten|hallo"), kInsensitive);
    const QList<bool> may_greet = lines_holding(text, greeting_word);
    qsizetype greeting_line = -1;
    for (qsizetype i = 0; i < lines.size() && greeting_line < 0; ++i) {
        if (may_greet.value(i) && greeting.match(lines[i]).hasMatch()) {
            greeting_line = i;
        }
    }
    qsizetype last_label = -1;
    for (qsizetype i = 0; i < greeting_line; ++i) {
        if (label.match(lines[i]).hasMatch()) {
            last_label = i;
        }
    }
    if (last_label < 0) {
        return std::nullopt;
    }
    QStringList block;
    for (qsizetype i = last_label + 1; i < greeting_line; ++i) {
        if (!lines[i].isEmpty() && !is_salutation(lines[i])) {
            block.append(lines[i]);
        }
    }
    return name_and_address(block);
}

// The marker way: the first block of lines below the letter's first line and
// above the first label line, passing over the seller's own lines and page
// counters before it.
std::pair<QString, QString> recipient_above_marker(const QStringList &lines, const QString &text) {
    static const QRegularExpression marker(
        QStringLiteral(R"(%1|Invoice\s*(?:No|Date))").arg(LABEL_WORDS), kInsensitive);
    static const QRegularExpression seller(QStringLiteral("Korvex Service|Ostrelin GmbH"),
                                           kInsensitive);
    static const QRegularExpression page_counter(QStringLiteral(R"(\ASeite\s+\d+\s+von\s+\d+\z)"),
                                                 kInsensitive);
    static const QRegularExpression marker_word(QStringLiteral("rechnungs|kunden|datum|invoice"),
                                                kInsensitive);
    const QList<bool> may_mark = lines_holding(text, marker_word);
    qsizetype marker_line = -1;
    for (qsizetype i = 0; i < lines.size() && marker_line < 0; ++i) {
        if (may_mark.value(i) && marker.match(lines[i]).hasMatch()) {
            marker_line = i;
        }
    }
    QStringList block;
    bool started = false;
    for (qsizetype i = 1; i < marker_line; ++i) {
        const QString &line = lines[i];
        if (!started) {
            if (line.isEmpty() || seller.match(line).hasMatch() ||
                page_counter.match(line).hasMatch()) {
                continue;
            }
            started = true;
        } else if (line.isEmpty()) {
            break;
        }
        if (!is_salutation(line)) {
            block.append(line);
        }
    }
    return name_and_address(block);
}

bool starts_with_info_label(const QString &line) {
    static const QRegularExpression label(QStringLiteral(R"(\A%1)").arg(info_label_pattern()),
                                          kInsensitive);
    return label.match(line).hasMatch();
}

// The address part of a line on which the information block beside the
// address window begins ("Am Weinberg 5   Kundennummer: K-104"), or nothing
// when the line holds no such block.
std::optional<QString> address_part(const QString &line) {
    static const QRegularExpression beside(QStringLiteral(R"(\s(?=%1))").arg(info_label_pattern()),
                                           kInsensitive);
    const QRegularExpressionMatch m = beside.match(line);
    if (!m.hasMatch() || starts_with_info_label(line)) {
        return std::nullopt;
    }
    return strip_ends(line.left(m.capturedStart()), QStringLiteral("|"));
}

std::optional<std::pair<QString, QString>> block_recipient(const QStringList &block) {
    QStringList kept;
    for (const QString &line : block) {
        if (!is_salutation(line)) {
            kept.append(line);
        }
    }
    if (kept.size() < 2) {
        return std::nullopt;
    }
    return name_and_address(kept);
}

// The address window of a business letter: below the sender line, or, in a
// letter without one, the lines the information block stands beside. The
// window ends at an empty line or where the information block goes on alone.
std::optional<std::pair<QString, QString>> recipient_in_window(const QStringList &lines) {
    constexpr qsizetype kLetterTop = 30;
    // The window and the few lines below it are all that is looked at.
    constexpr qsizetype kWindowLines = 6;
    QStringList left;
    qsizetype first_beside = -1;
    for (qsizetype i = 0; i < qMin(lines.size(), kLetterTop + kWindowLines); ++i) {
        const std::optional<QString> part = address_part(lines[i]);
        if (part && first_beside < 0 && i < kLetterTop) {
            first_beside = i;
        }
        left.append(part ? *part : lines[i]);
    }
    qsizetype start = -1;
    for (qsizetype i = 0; i < qMin(left.size(), kLetterTop) && start < 0; ++i) {
        if (is_sender_line(left[i])) {
            start = i + 1;
        }
    }
    if (start < 0 && first_beside >= 0) {
        start = first_beside;
        while (start > 0 && !left[start - 1].isEmpty() && !is_sender_line(left[start - 1]) &&
               !starts_with_info_label(left[start - 1])) {
            --start;
        }
    }
    if (start < 0) {
        return std::nullopt;
    }
    while (start < left.size() && left[start].isEmpty()) {
        ++start;
    }
    // An address window holds at most six lines; the letter's heading or
    // greeting, or an item row, ends it too.
    static const QRegularExpression after_window(
        with_word_boundaries(QStringLiteral(
            R"(\A(?:(?:Rechnung|Gutschrift|Abschlagsrechnung|Schlussrechnung|Angebot)\b.{0,20}\z|)"
            R"(Sehr geehrte|Guten Tag|Hallo\b)|\|)")),
        kInsensitive);
    QStringList block;
    for (qsizetype i = start; i < left.size() && block.size() < kWindowLines; ++i) {
        if (left[i].isEmpty() || starts_with_info_label(left[i]) ||
            after_window.match(left[i]).hasMatch()) {
            break;
        }
        block.append(left[i]);
    }
    return block_recipient(block);
}

// "bis zum …", "spätestens am …": the date by which the invoice is due.
// A function: the date pattern lives in another file, whose constants may
// not be made yet while this file's are.
QString due_by() {
    return QStringLiteral(
               R"((?:bis\s+(?:zum|spätestens)|spätestens(?:\s+(?:am|bis\s+zum))?)\s+(%1))")
        .arg(GERMAN_DATE);
}

// The due date a payment clause names, passing over the date of a Skonto.
QString due_in_clause(const QString &clause) {
    static const QRegularExpression due_by(parser::due_by(), kInsensitive);
    static const QRegularExpression skonto(QStringLiteral("Skonto"), kInsensitive);
    static const QRegularExpression parts(QStringLiteral(R"([,;]|\boder\b)"), kInsensitive);
    for (const QString &part : clause.split(parts)) {
        const QRegularExpressionMatch m = due_by.match(part);
        if (m.hasMatch() && !skonto.match(part).hasMatch()) {
            return normalise_date(m.captured(1));
        }
    }
    return {};
}

}  // namespace

bool is_sender_line(const QString &line) {
    static const QRegularExpression separated(
        QStringLiteral(R"(\A[^·•|–]+(?:\s[·•|–]\s[^·•|–]+)+\z|\A[^,]+(?:,[^,]+){2,}\z)"),
        kSensitive);
    static const QRegularExpression postcode(QStringLiteral(R"((?<!\d)\d{5}\s+\p{L})"), kSensitive);
    return separated.match(line).hasMatch() && postcode.match(line).hasMatch();
}

std::pair<QString, QString> _extract_recipient(const QString &text) {
    const QStringList lines = every_line_cleaned(text);
    if (auto recipient = recipient_in_window(lines)) {
        return *recipient;
    }
    if (auto recipient = recipient_above_greeting(lines, text)) {
        return *recipient;
    }
    return recipient_above_marker(lines, text);
}

std::pair<QString, QString> _extract_payment_details(const QString &text) {
    // Each clause runs from its keyword to the end of the line. Where a
    // pattern needs "any text, then a word", the word is searched from the
    // keyword's end in a second step: one ".*" per keyword made a line full
    // of keywords quadratic. (?<!\d) starts a digit run only at its beginning.
    struct Clause {
        QRegularExpression keyword;
        QRegularExpression later;  // must follow the keyword; empty: nothing needed
    };
    static const Clause clauses[] = {
        {QRegularExpression(
             QStringLiteral(R"(zahlbar\s+(?:innerhalb\s+von\s+)?\d+\s+(?:Kalender\s*)?Tagen)"),
             kInsensitive),
         {}},
        {QRegularExpression(QStringLiteral(R"(zahlbar\s+sofort)"), kInsensitive), {}},
        {QRegularExpression(QStringLiteral(R"(zahlbar\s+bis\s+zum\s+%1)").arg(GERMAN_DATE),
                            kInsensitive),
         {}},
        {QRegularExpression(QStringLiteral(R"(bitte\s+(?:überweisen|bezahlen))"), kInsensitive),
         QRegularExpression(
             QStringLiteral(R"((?<!\d)\d+\s+Tage|sofort|Fälligkeit|fällig|%1)").arg(due_by()),
             kInsensitive)},
        {QRegularExpression(QStringLiteral(R"(bei\s+zahlung)"), kInsensitive),
         QRegularExpression(QStringLiteral(R"(skonto|(?<!\d)\d+\s+Tage)"), kInsensitive)},
        {QRegularExpression(QStringLiteral(R"(innerhalb\s+von\s+\d+\s+(?:Kalender\s*)?Tagen)"),
                            kInsensitive),
         {}},
        {QRegularExpression(QStringLiteral(R"(zahlungsziel\s*:?.)"), kInsensitive), {}},
        {QRegularExpression(QStringLiteral(R"(zahlungsbedingungen\s*:?.)"), kInsensitive), {}},
        // "Wir bitten um Zahlung bis zum …": the whole line is the clause.
        {QRegularExpression(QStringLiteral(R"(\A.*?(?=(?:überweisen|zahlen|begleichen|zahlung)))"),
                            kInsensitive),
         QRegularExpression(due_by(), kInsensitive)},
    };
    // Every keyword holds one of these words; most lines hold none, and
    // asking each keyword of each line was the cost.
    static const QRegularExpression any_keyword(
        QStringLiteral("zahl|bitte|bei|innerhalb|überweisen|begleichen"), kInsensitive);
    static const QRegularExpression skonto(QStringLiteral("Skonto"), kInsensitive);
    QString clause;
    const QStringList lines = _split_lines(text);
    const QList<bool> may_hold_clause = lines_holding(text, any_keyword);
    for (qsizetype i = 0; i < lines.size() && clause.isEmpty(); ++i) {
        if (!may_hold_clause.value(i)) {
            continue;
        }
        const QString line = _clean_line(lines[i]);
        for (const Clause &candidate : clauses) {
            const QRegularExpressionMatch m = candidate.keyword.match(line);
            if (m.hasMatch() && (candidate.later.pattern().isEmpty() ||
                                 candidate.later.match(line, m.capturedEnd()).hasMatch())) {
                clause = line.mid(m.capturedStart()).trimmed();
                break;
            }
        }
        // A Skonto sentence on the next line belongs to the terms.
        if (clause.isEmpty()) {
            continue;
        }
        const QString next = i + 1 < lines.size() ? _clean_line(lines[i + 1]) : QString();
        if (!skonto.match(clause).hasMatch() && skonto.match(next).hasMatch() &&
            !names_tax_or_total(next)) {
            clause += QLatin1Char(' ') + next;
        }
    }

    static const QRegularExpression due(
        QStringLiteral(R"((?:fällig\s+am|fälligkeitsdatum\s*+:?|zahlbar\s+bis\s+zum)\s*+(%1))")
            .arg(GERMAN_DATE),
        kInsensitive);
    QString due_date = normalise_date(due.match(text).captured(1));
    if (due_date.isEmpty()) {
        due_date = due_in_clause(clause);
    }
    return {clause, due_date};
}

}  // namespace tarvello::parser
