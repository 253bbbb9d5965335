// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/item_description.h"

#include "tarvello/parser/line_items.h"
#include "tarvello/parser/text_helpers.h"

namespace tarvello::parser {

namespace {

// Builds an item's description from its lines by taking out what belongs to other fields.
// price_line_remainder handles the line that gave the prices and description_line_text the other
// lines; both may return empty text. merged_description then joins these pieces, and is_adjustment
// judges the joined result. has_quantity tells both line functions whether a quantity was read
// from that line, so numbers in other lines stay in the text.
QString without_currency(QString text) {
    static const QRegularExpression currency(with_word_boundaries(QStringLiteral(R"(\bEUR\b|€)")),
                                             kInsensitive);
    return text.remove(currency).trimmed();
}

}  // namespace

QString price_line_remainder(const QString &line, bool has_quantity) {
    static const QRegularExpression leading_quantity(
        QStringLiteral(R"(\A%1\s*%2?\s*)").arg(NUMBER_FORM, QUANTITY_UNITS), kInsensitive);
    static const QRegularExpression leading_flat_rate(
        with_word_boundaries(QStringLiteral(R"(\Apauschal\b\s*)")), kInsensitive);
    QString rest = line;
    const QList<QRegularExpressionMatch> amounts = _all_amounts(line);
    // Right to left, so the earlier match's offsets stay valid.
    for (qsizetype i = amounts.size() - 1; i >= 0 && i >= amounts.size() - 2; --i) {
        // A blank takes the amount's place so that the words on either side do not run together.
        rest.replace(amounts[i].capturedStart(), amounts[i].capturedLength(), QLatin1Char(' '));
    }
    if (has_quantity) {
        // Only a quantity at the very start goes, with or without a unit: "2 Stk Lampe" leaves
        // "Lampe", while "Lampe 2 Stk" stays whole.
        rest.remove(leading_quantity);
    }
    rest = without_currency(rest);
    // This comes after without_currency, whose trimming brings a leading "pauschal" to the start,
    // where \A can find it.
    return rest.remove(leading_flat_rate).trimmed();
}

QString description_line_text(const QString &line, bool has_quantity) {
    static const QRegularExpression flat_rate(
        with_word_boundaries(QStringLiteral(R"(\bpauschal\b)")), kInsensitive);
    static const QRegularExpression lone_amount(QStringLiteral(R"(\A%1\z)").arg(AMOUNT_GUARDED),
                                                kSensitive);
    QString text = line;
    if (has_quantity) {
        const QRegularExpressionMatch m = quantity_pattern().match(text);
        // The quantity may have been read from a bare "pauschal" without a number, in which case
        // this pattern finds nothing.
        if (m.hasMatch()) {
            text = text.remove(m.capturedStart(), m.capturedLength()).trimmed();
        }
        text = text.remove(flat_rate).trimmed();
    }
    text = _clean_line(without_currency(text));
    return lone_amount.match(text).hasMatch() ? QString() : text;
}

QString merged_description(const QStringList &parts) {
    static const QRegularExpression tax_percentage(
        with_word_boundaries(
            QStringLiteral(R"(\bUSt\.?\s*\d{1,2}%?\b|\b\d{1,2}%\b|\b\d{1,2}\s*%)")),
        kInsensitive);
    QStringList kept;
    for (const QString &raw : parts) {
        const QString part = strip_ends(_clean_line(raw), QStringLiteral("-"));
        if (part.isEmpty()) {
            continue;
        }
        // Each part is compared with the last kept one only. "Montage", "Montage Regal", "Regal"
        // gives "Montage Regal": the second replaces the first and the third is dropped.
        if (kept.isEmpty()) {
            kept.append(part);
        } else if (kept.last().contains(part)) {
            continue;  // also covers an equal part
        } else if (part.contains(kept.last())) {
            kept.last() = part;
        } else {
            kept.append(part);
        }
    }
    QString description = kept.join(QLatin1Char(' ')).trimmed();
    description.remove(tax_percentage);
    // In "USt. 19%" the pattern takes "USt. 19" and leaves the sign, because no word boundary
    // follows a final "%".
    description.remove(QLatin1Char('%'));
    return strip_ends(_clean_line(description), QStringLiteral(".,-"));
}

// The words count anywhere in the description, but "AR" only after "abzgl", as in "abzgl. 2. AR".
bool is_adjustment(const QString &description) {
    static const QRegularExpression pattern(
        with_word_boundaries(
            QStringLiteral(R"(\b(?:abzüglich\s+\d*\.?\s*Abschlagsrechnung|abzgl\.?\s+\d*\.?\s*AR|)"
                           R"(Abschlagsrechnung|Anzahlung|Vorauszahlung)\b)")),
        kInsensitive);
    return pattern.match(description).hasMatch();
}

}  // namespace tarvello::parser
