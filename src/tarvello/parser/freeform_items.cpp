// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/freeform_items.h"

#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/text_helpers.h"

namespace tarvello::parser {

namespace {

// Totals, tax, dates and closing words: lines that end in an amount but are
// no item.
bool is_excluded_start(const QString &line) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(\A(?:netto|nettobetrag|mwst\.?|ust\.?|umsatzsteuer|brutto|rechnungsbetrag|)"
            R"(gesamtbetrag|summe|zwischensumme|zahlbetrag|fällig|zahlbar|rechnung\s+nr|)"
            R"(rechnungsdatum|datum|bitte\s+überweisen|mit\s+freundlichen))"),
        kInsensitive);
    return pattern.match(line).hasMatch() || names_tax_or_total(line);
}

// Descriptions that are no item text: only a calculation such as "2 x 25,00 €",
// bank and contact data, or fewer than three letters in a row. The blanks
// between calculation groups are taken possessively: shared between three
// optional runs they made a long non-matching text backtrack exponentially.
bool is_excluded_description(const QString &description) {
    static const QRegularExpression multiplication(
        QStringLiteral(R"(\A(?:\d+\s*[x×]\s*\d+[,.]\d{2}\s*+€?\s*+[;,+]?\s*+)+\z)"), kInsensitive);
    static const QRegularExpression contact(
        with_word_boundaries(
            QStringLiteral(R"(\b(?:Steuernummer|IBAN|BIC|Telefon|Telefax|PLZ)\b)")),
        kInsensitive);
    static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{3}"), kSensitive);
    return description.size() < 3 || multiplication.match(description).hasMatch() ||
           contact.match(description).hasMatch() || !word.match(description).hasMatch();
}

// The text read backwards by code points: a surrogate pair keeps its order,
// so the reversed text is valid UTF-16 wherever the text was.
QString reversed(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate()) {
            result.append(text.at(i - 1));
            --i;
            result.append(text.at(i + 1));
            continue;
        }
        result.append(text.at(i));
    }
    return result;
}

// Whether `line` may end in an amount: digits, then perhaps "€" or "EUR",
// then blanks. Blanks are all that whitespace cleaning changes, so the raw
// line tells as well as the cleaned one.
bool may_end_in_amount(const QString &line) {
    qsizetype end = line.size();
    const auto pass_blanks = [&line, &end] {
        while (end > 0 && line.at(end - 1).isSpace()) {
            --end;
        }
    };
    const auto is_letter = [&line](qsizetype at, char lower) {
        return line.at(at) == QLatin1Char(lower) || line.at(at) == QLatin1Char(char(lower - 32));
    };
    pass_blanks();
    if (end > 0 && line.at(end - 1) == u'€') {
        --end;
    } else if (end >= 3 && is_letter(end - 3, 'e') && is_letter(end - 2, 'u') &&
               is_letter(end - 1, 'r')) {
        end -= 3;
    }
    pass_blanks();
    return end > 0 && may_be_digit(line.at(end - 1));
}

}  // namespace

std::optional<FinalAmount> _final_amount(const QString &line) {
    // Searching forwards for "amount, then the end of the line" retried from
    // every thousands group of a long digit chain, each try running to the
    // end: quadratic. Read backwards from the end instead, the amount is
    // anchored, and its leftmost start is the longer of its two forms (the
    // thousands form with most groups, or the whole digit run), each with a
    // minus sign where one stands before it.
    static const QString tail = QStringLiteral(R"(\A\s*(?:€|RUE)?\s*)");
    static const QRegularExpression thousands(
        tail + QStringLiteral(R"((\d{2}[,.](?:\d{3}\.)+\d{1,3}-?))"), kInsensitive);
    static const QRegularExpression digits(tail + QStringLiteral(R"((\d{2}[,.]\d+-?))"),
                                           kInsensitive);
    if (!may_end_in_amount(line)) {
        return std::nullopt;
    }
    const QString backwards = reversed(line);
    qsizetype longest = -1;
    for (const QRegularExpression *form : {&thousands, &digits}) {
        const QRegularExpressionMatch m = form->match(backwards);
        if (m.hasMatch() && (longest < 0 || m.capturedEnd(1) > longest)) {
            longest = m.capturedEnd(1);
        }
    }
    if (longest < 0) {
        return std::nullopt;
    }
    const QRegularExpressionMatch amount = AMOUNT_RE.match(line, line.size() - longest);
    return FinalAmount{amount.capturedStart(), amount.captured()};
}

QList<InvoiceItem> _extract_freeform_items(const QString &text) {
    QList<InvoiceItem> items;
    for (const QString &raw : _split_lines(text)) {
        if (!may_end_in_amount(raw)) {
            continue;
        }
        const QString line = _clean_line(raw);
        if (line.isEmpty() || is_excluded_start(line)) {
            continue;
        }
        const std::optional<FinalAmount> amount = _final_amount(line);
        if (!amount) {
            continue;
        }
        const QString description = strip_ends(line.left(amount->start), QStringLiteral(":-\t"));
        if (is_excluded_description(description)) {
            continue;
        }
        InvoiceItem item;
        item.position = QString::number(items.size() + 1);
        item.quantity = QStringLiteral("1");
        item.description = description;
        item.unit_price = item.line_total = _amount(amount->text);
        items.append(item);
    }
    if (items.size() < 2) {
        items.clear();
    }
    return items;
}

}  // namespace tarvello::parser
