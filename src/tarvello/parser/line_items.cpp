// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/line_items.h"

#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/item_description.h"
#include "tarvello/parser/text_helpers.h"

namespace tarvello::parser {

// Turns the lines of an invoice text into items. _extract_items lets _position_starts find the
// lines that open a position, gathers the lines from each start to the next one or to a closing
// line, and hands each block to _parse_item. That reads quantity and prices through
// _parse_quantity and _price_pair and leaves the remaining words for the description. Without a
// line naming "Pos" there are no starts and so no items.
const QString QUANTITY_UNITS =
    QStringLiteral(R"((?:Stück|Stk|Tag\(e\)|Tage|Tag|Pauschale|Pauschal|Std\.?|Stunden))");

namespace {

const QString LETTER = QStringLiteral("[A-Za-zÄÖÜäöüß]");

// Table heads and carry-overs repeated inside an item's lines.
bool is_repeated_head(const QString &line) {
    static const QRegularExpression pattern(
        with_word_boundaries(
            QStringLiteral(R"(\A(?:Pos\.?\s+Beschreibung|Pos\.?\s+Menge|Übertrag)\b)")),
        kInsensitive);
    return pattern.match(line).hasMatch();
}

bool matches(const QRegularExpression &pattern, const QString &line) {
    return pattern.match(line).hasMatch();
}

}  // namespace

// The units are tried in the order of QUANTITY_UNITS, so "3 Tage" is read with "Tage" and not cut
// to "Tag"; a longer unit has to stay ahead of its own beginning.
const QRegularExpression &quantity_pattern() {
    // (?<!\d) starts a match only where a digit run starts, which finds the
    // same first match in linear time.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?<!\d)(%1)\s*(%2))").arg(NUMBER_FORM, QUANTITY_UNITS), kInsensitive);
    return pattern;
}

// The words count only at the start of a line. "Hinweis:" stands outside the group closed by \b,
// since no word boundary follows a colon and a space.
bool _is_summary(const QString &line) {
    static const QRegularExpression pattern(
        with_word_boundaries(QStringLiteral(
            R"(\A(?:(?:Zwischensumme|Übertrag|Gesamt\s+Netto|Gesamtbetrag|Rechnungssumme|)"
            R"(Gesamtbetrag\s+netto|Gesamtbetrag\s+brutto|zzgl\.?|Umsatzsteuer|)"
            R"(Rechnungsforderung|Zahlbar|Wir bedanken|Das Finanzamt|Mit freundlichen|)"
            R"(Bei Zahlung|Bei Rückfragen|Herzliche Grüße)\b|Hinweis:))")),
        kInsensitive);
    return matches(pattern, line);
}

// Each start holds the line's index in `lines`, the position as written and the rest of the line,
// which is the item's first text. The indexes are valid only for this same list.
QList<PositionStart> _position_starts(const QStringList &lines) {
    static const QRegularExpression table_head(with_word_boundaries(QStringLiteral(R"(\bPos\b)")),
                                               kInsensitive);
    static const QRegularExpression not_a_position(
        with_word_boundaries(QStringLiteral(R"(\A(?:Z\b|Seite\s+\d))")), kInsensitive);
    static const QRegularExpression form_a(
        with_word_boundaries(
            QStringLiteral(
                R"(\A(\d{1,3})\.?\s+(%1\s*(?:Stück|Stk|Tage?\(e\)?|Tage|Tag|Pauschale|Pauschal|Std\.?|Stunden)\b.*)\z)")
                .arg(NUMBER_FORM)),
        kInsensitive);
    static const QRegularExpression form_b(
        QStringLiteral(R"(\A(\d{1,3})\.?\s+(%1\s+%2.*)\z)").arg(NUMBER_FORM, LETTER), kSensitive);
    static const QRegularExpression form_c(
        QStringLiteral(R"(\A(\d{1,3})\.\s+(%1.*)\z)").arg(LETTER), kSensitive);
    // A number alone on its line. The form has no second group, so the rest is empty and the
    // item's text comes from the lines below.
    static const QRegularExpression form_d(QStringLiteral(R"(\A(\d{1,2})\z)"), kSensitive);
    // A position written with a leading zero ("01 Beratung …") where the line
    // carries its prices; a plain "5 Lampen" may be a quantity.
    static const QRegularExpression form_e(QStringLiteral(R"(\A(\d{1,3})\s+(%1.*)\z)").arg(LETTER),
                                           kSensitive);

    QList<PositionStart> starts;
    bool table_on = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (line.contains(QLatin1String("pos"), Qt::CaseInsensitive) && matches(table_head, line)) {
            // The table stays on to the end of the text; a head repeated on a later page changes
            // nothing and is never a start itself.
            table_on = true;
            continue;
        }
        // Every form starts with the position's digits.
        if (!table_on || line.isEmpty() || !may_be_digit(line.front()) || _is_summary(line) ||
            matches(not_a_position, line)) {
            continue;
        }
        bool started = false;
        // The first form that matches wins, so a line gives one start at most. "1 2 Stk Lampe"
        // matches form_a with the rest "2 Stk Lampe"; "1. Beratung" fails the first two and
        // matches form_c; "5 Lampen" matches none of the four.
        for (const QRegularExpression *form : {&form_a, &form_b, &form_c, &form_d}) {
            const QRegularExpressionMatch m = form->match(line);
            if (m.hasMatch()) {
                starts.append({i, m.captured(1), m.captured(2)});
                started = true;
                break;
            }
        }
        if (const QRegularExpressionMatch m = form_e.match(line);
            !started && m.hasMatch() && m.captured(1).startsWith(QLatin1Char('0')) &&
            _price_pair(m.captured(2))) {
            starts.append({i, m.captured(1), m.captured(2)});
        }
    }
    return starts;
}

// A number with a unit wins over a bare "pauschal": "2,5 Std." gives "2.5" and "Std.", a line with
// only "pauschal" gives "1" and "Pauschale", and other lines give nothing.
std::optional<std::pair<QString, QString>> _parse_quantity(const QString &line) {
    static const QRegularExpression flat_rate(
        with_word_boundaries(QStringLiteral(R"(\bpauschal\b)")), kInsensitive);
    const QRegularExpressionMatch m = quantity_pattern().match(line);
    if (m.hasMatch()) {
        QString quantity = m.captured(1);
        quantity.replace(QLatin1Char(','), QLatin1Char('.'));
        QString unit = m.captured(2);
        if (unit.compare(QLatin1String("Tag(e)"), Qt::CaseInsensitive) == 0) {
            unit = QStringLiteral("Tag(e)");
        }
        return std::make_pair(quantity, unit);
    }
    if (matches(flat_rate, line)) {
        return std::make_pair(QStringLiteral("1"), QStringLiteral("Pauschale"));
    }
    return std::nullopt;
}

// Two amounts alone do not make a price line. The line must also name the currency, consist of
// nothing but the two amounts, or hold a quantity, so amounts in running text are not taken for
// prices. The first result is the unit price, the second the line total.
std::optional<std::pair<QString, QString>> _price_pair(const QString &line) {
    static const QRegularExpression currency(QStringLiteral("EUR|€"), kInsensitive);
    static const QRegularExpression two_amounts(
        QStringLiteral(R"(\A\s*(%1)\s+(%1)\s*\z)").arg(AMOUNT_GUARDED), kSensitive);
    const QList<QRegularExpressionMatch> amounts = _all_amounts(line);
    // Callers must have checked that there are at least two amounts. With more than two, the last
    // two count, as the prices stand at the end of the line.
    const auto last_two = [&amounts] {
        return std::make_pair(_amount(amounts[amounts.size() - 2].captured()),
                              _amount(amounts.last().captured()));
    };
    if (amounts.size() >= 2 && matches(currency, line)) {
        return last_two();
    }
    const QRegularExpressionMatch m = two_amounts.match(line);
    if (m.hasMatch()) {
        return std::make_pair(_amount(m.captured(1)), _amount(m.captured(2)));
    }
    if (amounts.size() >= 2 && _parse_quantity(line)) {
        return last_two();
    }
    return std::nullopt;
}

// Reads the block line by line. The first quantity and the first price pair found are kept, and
// what each line has left over goes to `parts`, from which the description is merged at the end.
// Fields for which nothing is found stay empty.
InvoiceItem _parse_item(const QString &position, const QStringList &lines) {
    static const QRegularExpression lone_z(QStringLiteral(R"(\AZ(?:\s.*)?\z)"), kInsensitive);
    static const QRegularExpression leading_quantity(
        QStringLiteral(R"(\A(%1)\s+(%2.*)\z)").arg(NUMBER_FORM, LETTER), kSensitive);
    static const QRegularExpression flat_rate(
        with_word_boundaries(QStringLiteral(R"(\bpauschale?\b)")), kInsensitive);
    static const QRegularExpression amount_only(
        QStringLiteral(R"(\A%1\s*(?:EUR|€)?\z)").arg(AMOUNT_GUARDED), kInsensitive);

    InvoiceItem item;
    item.position = position;
    QStringList parts;
    QStringList lone_amounts;
    bool price_found = false;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QString line = _clean_line(lines[k]);
        // The text that follows the position number on its own line has not been through the
        // filters of _extract_items, so the check is needed here too.
        if (line.isEmpty() || _is_summary(line) || is_repeated_head(line) ||
            matches(lone_z, line)) {
            continue;
        }
        const auto quantity = _parse_quantity(line);
        // A number without a unit counts as the quantity only on the first line: "3 Lampen" gives
        // the quantity "3" and the text "Lampen". Further down such a number stays part of the
        // description.
        if (k == 0 && !quantity && item.quantity.isEmpty()) {
            const QRegularExpressionMatch m = leading_quantity.match(line);
            if (m.hasMatch()) {
                item.quantity = m.captured(1).replace(QLatin1Char(','), QLatin1Char('.'));
                line = m.captured(2);
            }
        }
        // A later quantity does not replace the first, yet it is still taken out of its line's
        // text below.
        if (quantity && item.quantity.isEmpty()) {
            std::tie(item.quantity, item.unit) = *quantity;
        }
        // A flat rate is one unit, whatever quantity was read before, even from an earlier line.
        if (matches(flat_rate, line)) {
            item.quantity = QStringLiteral("1");
            item.unit = QStringLiteral("Pauschale");
        }
        // Prices printed on lines of their own: "50,00" and then "100,00 EUR" become unit price
        // and line total. Such a line never reaches the description.
        if (matches(amount_only, line)) {
            lone_amounts.append(_amount(_all_amounts(line).first().captured()));
            if (lone_amounts.size() >= 2 && !price_found) {
                item.unit_price = lone_amounts[0];
                item.line_total = lone_amounts[1];
                price_found = true;
            }
            continue;
        }
        // Once the prices are known, later lines with amounts are treated as description.
        const auto pair = price_found ? std::nullopt : _price_pair(line);
        if (pair) {
            std::tie(item.unit_price, item.line_total) = *pair;
            price_found = true;
            parts.append(price_line_remainder(line, quantity.has_value()));
        } else {
            parts.append(description_line_text(line, quantity.has_value()));
        }
    }
    item.description = merged_description(parts);
    const QString missing = QStringLiteral("Beschreibung bitte ergänzen");
    // An item with a price but no words gets a placeholder asking for the description, so that it
    // does not end up blank.
    if (item.description.isEmpty() && !(item.unit_price.isEmpty() && item.line_total.isEmpty())) {
        item.description = missing;
    }
    // A single amount serves as both unit price and total. Both fields were still empty at the
    // check above, so the placeholder has to be set again here.
    if (!price_found && lone_amounts.size() == 1) {
        item.unit_price = item.line_total = lone_amounts.first();
        if (item.description.isEmpty()) {
            item.description = missing;
        }
    }
    if (is_adjustment(item.description)) {
        item.kind = QStringLiteral("adjustment");
    }
    return item;
}

QList<InvoiceItem> _extract_items(const QString &text) {
    static const QRegularExpression passed_over(
        QStringLiteral(R"(\A(?:Seite\s+\d|Korvex Service GbR|Aurener Volksbank|Bankverbindung))"),
        kInsensitive);
    static const QRegularExpression head_cell(
        QStringLiteral(R"(\A(?:Pos\.?|Beschreibung|Menge|Text|Einzelpreis|Gesamtpreis|EUR)\z)"),
        kInsensitive);
    static const QRegularExpression closing(
        QStringLiteral(
            R"(\A(?:Gesamtbetrag|Gesamt\s+Netto|Rechnungssumme|zzgl\.?|Umsatzsteuer|)"
            R"(Rechnungsforderung|Zahlbar|Bitte überweisen|Mit freundlichen|Wir bedanken|Das Finanzamt))"),
        kInsensitive);

    // The starts are indexes into this list, so it must not be filtered or changed between the two
    // calls.
    const QStringList lines = every_line_cleaned(text);
    const QList<PositionStart> starts = _position_starts(lines);
    QList<InvoiceItem> items;
    for (qsizetype s = 0; s < starts.size(); ++s) {
        const PositionStart &start = starts[s];
        // The last block runs to the end of the text unless a closing line ends it earlier.
        const qsizetype end = s + 1 < starts.size() ? starts[s + 1].line : lines.size();
        QStringList collected;
        if (!start.rest.isEmpty()) {
            collected.append(start.rest);
        }
        for (qsizetype i = start.line + 1; i < end; ++i) {
            const QString &line = lines[i];
            // These lines are skipped without ending the item, so one split across pages keeps its
            // later lines. The check has to come before the closing one: "Übertrag" is also a
            // summary word and would otherwise end the block.
            if (matches(passed_over, line) || is_repeated_head(line) || matches(head_cell, line)) {
                continue;
            }
            // Nothing after a closing line belongs to the item, so the remaining lines up to the
            // next start are dropped.
            if (matches(closing, line) || _is_summary(line) || names_tax_or_total(line)) {
                break;
            }
            collected.append(line);
        }
        const InvoiceItem item = _parse_item(start.position, collected);
        // A number alone on a line that is followed at once by the next start yields an empty
        // item, which is left out here.
        if (!item.description.isEmpty() || !item.line_total.isEmpty()) {
            items.append(item);
        }
    }
    return items;
}

}  // namespace tarvello::parser
