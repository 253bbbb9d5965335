// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/freeform_items.h"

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
    return pattern.match(line).hasMatch();
}

// Descriptions that are no item text: only a calculation such as "2 x 25,00 €",
// bank and contact data, or fewer than three letters in a row. The blanks
// between calculation groups are taken possessively: shared between three
// optional runs they made a long non-matching text backtrack exponentially.
bool is_excluded_description(const QString &description) {
    static const QRegularExpression multiplication(
        QStringLiteral(R"(\A(?:\d+\s*[x×]\s*\d+[,.]\d{2}\s*+€?\s*+[;,+]?\s*+)+\z)"), kInsensitive);
    static const QRegularExpression contact(
        QStringLiteral(R"(\b(?:Steuernummer|IBAN|BIC|Telefon|Telefax|PLZ)\b)"), kInsensitive);
    static const QRegularExpression word(QStringLiteral("[A-Za-zÄÖÜäöüß]{3}"), kSensitive);
    return description.size() < 3 || multiplication.match(description).hasMatch() ||
           contact.match(description).hasMatch() || !word.match(description).hasMatch();
}

QString strip_description(const QString &text) {
    static const QString strippable = QStringLiteral(" :-\t");
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strippable.contains(text.at(begin))) {
        ++begin;
    }
    while (end > begin && strippable.contains(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

}  // namespace

QList<InvoiceItem> _extract_freeform_items(const QString &text) {
    static const QRegularExpression final_amount(
        QStringLiteral(R"((%1)\s*(?:€|EUR)?\s*\z)").arg(AMOUNT_GUARDED), kInsensitive);
    QList<InvoiceItem> items;
    for (const QString &raw : _split_lines(text)) {
        const QString line = _clean_line(raw);
        if (line.isEmpty() || is_excluded_start(line)) {
            continue;
        }
        const QRegularExpressionMatch m = final_amount.match(line);
        if (!m.hasMatch()) {
            continue;
        }
        const QString description = strip_description(line.left(m.capturedStart(1)));
        if (is_excluded_description(description)) {
            continue;
        }
        InvoiceItem item;
        item.position = QString::number(items.size() + 1);
        item.quantity = QStringLiteral("1");
        item.description = description;
        item.unit_price = item.line_total = _amount(m.captured(1));
        items.append(item);
    }
    if (items.size() < 2) {
        items.clear();
    }
    return items;
}

}  // namespace tarvello::parser
