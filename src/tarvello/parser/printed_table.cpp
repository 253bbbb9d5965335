// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/printed_table.h"

#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/item_columns.h"
#include "tarvello/parser/item_description.h"
#include "tarvello/parser/text_helpers.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace tarvello::parser {

namespace {

// The cells of a printed line: parted by two or more blanks, a tab or " | ".
QStringList printed_cells(const QString &line) {
    static const QRegularExpression gap(QStringLiteral(R"(\s{2,}|\t|\s\|\s)"), kSensitive);
    QStringList cells;
    for (const QString &cell : line.split(gap)) {
        if (QString cleaned = strip_ends(_clean_line(cell), QStringLiteral("|"));
            !cleaned.isEmpty()) {
            cells.append(cleaned);
        }
    }
    return cells;
}

// A price as printed, with up to four decimals kept ("0,845 €").
std::optional<QString> price(const QString &cell) {
    static const QRegularExpression money(
        QStringLiteral(
            R"(\A(?:EUR|€)?\s*(-?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d{2,4}|\.\d{2}))\s*(?:EUR|€)?\z)"),
        kInsensitive);
    const QRegularExpressionMatch m = money.match(cell);
    return m.hasMatch() ? std::optional<QString>(m.captured(1)) : std::nullopt;
}

std::optional<Decimal> number(QString text) {
    if (text.contains(QLatin1Char(','))) {
        text.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return Decimal::from_plain(text.toStdString());
}

// Quantity × unit price gives the line total, to the cent.
bool totals_agree(const InvoiceItem &item) {
    const std::optional<Decimal> quantity = number(item.quantity);
    const std::optional<Decimal> unit_price = number(item.unit_price);
    const std::optional<Decimal> total = number(item.line_total);
    if (!quantity || !unit_price || !total) {
        return false;
    }
    const Decimal product = *quantity * *unit_price;
    return product.to_fixed(2, Rounding::HalfAwayFromZero) ==
           total->to_fixed(2, Rounding::HalfAwayFromZero);
}

QString cell_at(const QStringList &cells, const ItemColumns &columns, ItemColumn column) {
    const std::optional<qsizetype> &index = columns[int(column)];
    return index && *index < cells.size() ? cells[*index] : QString();
}

// One item from a line with exactly as many cells as the heading, or nothing
// when its cells do not have the form of their columns.
std::optional<InvoiceItem> row_item(const QStringList &cells, const QStringList &heading,
                                    const ItemColumns &columns, qsizetype number_of_items) {
    static const QRegularExpression position_form(QStringLiteral(R"(\A\d{1,3}\.?\z)"), kSensitive);
    InvoiceItem item;
    item.description = cell_at(cells, columns, ItemColumn::Description);
    const std::optional<QString> unit_price = price(cell_at(cells, columns, ItemColumn::UnitPrice));
    const std::optional<QString> line_total = price(cell_at(cells, columns, ItemColumn::LineTotal));
    if (item.description.isEmpty() || names_tax_or_total(item.description) ||
        !(unit_price || line_total)) {
        return std::nullopt;
    }
    item.unit_price = unit_price.value_or(QString());
    item.line_total = line_total.value_or(QString());
    item.position = cell_at(cells, columns, ItemColumn::Position);
    if (columns[int(ItemColumn::Position)] && !position_form.match(item.position).hasMatch()) {
        return std::nullopt;
    }
    if (item.position.isEmpty()) {
        item.position = QString::number(number_of_items + 1);
    }
    item.quantity = cell_at(cells, columns, ItemColumn::Quantity);
    item.unit = cell_at(cells, columns, ItemColumn::Unit);
    take_written_unit(item, cell_at(heading, columns, ItemColumn::Quantity));
    item.quantity.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!item.quantity.isEmpty() && !number(item.quantity)) {
        return std::nullopt;
    }
    const bool discounted = columns[int(ItemColumn::Discount)].has_value();
    if (!discounted && unit_price && line_total && !item.quantity.isEmpty() &&
        !totals_agree(item)) {
        return std::nullopt;
    }
    item.discount = cell_at(cells, columns, ItemColumn::Discount);
    if (is_adjustment(item.description)) {
        item.kind = QStringLiteral("adjustment");
    }
    return item;
}

// Heading cells printed too close together ("Stundensatz Betrag") part at
// their single blanks where each word is a heading of its own.
QStringList heading_cells(const QStringList &cells) {
    QStringList parted;
    for (const QString &cell : cells) {
        const QStringList words = cell.split(QLatin1Char(' '));
        const bool run_together = words.size() > 1 && !heading_column(cell) &&
                                  std::all_of(words.begin(), words.end(), [](const QString &word) {
                                      return heading_column(word).has_value();
                                  });
        parted += run_together ? words : QStringList{cell};
    }
    return parted;
}

}  // namespace

QList<InvoiceItem> _extract_printed_table(const QString &text) {
    // A heading names the description, so a line that holds none of these
    // words is no heading and is not parted into cells; a currency sign,
    // which the heading loses, may stand inside a word.
    static const QRegularExpression may_be_heading(
        QStringLiteral("bezeichnung|beschreibung|leistung|artikel|text|produkt|€|eur"),
        kInsensitive);
    const QStringList lines = _split_lines(text);
    const QList<bool> may_be_heading_line = lines_holding(text, may_be_heading);
    QList<InvoiceItem> items;
    QStringList heading;
    std::optional<ItemColumns> columns;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!columns && !may_be_heading_line.value(i)) {
            continue;
        }
        const QString &line = lines[i];
        const QStringList cells = printed_cells(line);
        if (!columns) {
            heading = heading_cells(cells);
            columns = heading_row_columns(heading);
            continue;
        }
        if (cells.isEmpty() || heading_row_columns(cells)) {
            continue;  // a gap, or the heading repeated on the next page
        }
        if (names_tax_or_total(cells.first()) || names_tax_or_total(_clean_line(line))) {
            break;
        }
        if (cells.size() != heading.size()) {
            continue;
        }
        std::optional<InvoiceItem> item = row_item(cells, heading, *columns, items.size());
        if (!item) {
            break;
        }
        items.append(*item);
    }
    return items;
}

QList<InvoiceItem> _extract_printed_lines(const QString &text) {
    // Position, then quantity with unit and description in either order,
    // then unit price and line total: "1 Fliesen verlegen 142,35 m² 34,50 €
    // 4.911,08 €" or "1 2 Std. Beratung 80,00 € 160,00 €".
    static const QString unit = QStringLiteral(
        R"((?:Stück|Stk\.?|St\.|Std\.?|Stunden|h|Tage?|Pauschale|pauschal|m²|m2|m³|qm|lfm|m|kg|l|Psch\.?))");
    static const QString money =
        QStringLiteral(R"((?<price>-?(?:\d{1,3}(?:\.\d{3})+|\d+),\d{2,4})\s*(?:€|EUR))");
    static const QString total =
        QStringLiteral(R"((?<total>-?(?:\d{1,3}(?:\.\d{3})+|\d+),\d{2})\s*(?:€|EUR))");
    static const QRegularExpression quantity_last(
        QStringLiteral(
            R"(\A(?<position>\d{1,3})\.?\s+(?<description>\D.*?),?\s+(?<quantity>%1)\s*(?<unit>%2)\s+%3\s+%4\z)")
            .arg(NUMBER_FORM, unit, money, total),
        kInsensitive);
    static const QRegularExpression quantity_first(
        QStringLiteral(
            R"(\A(?<position>\d{1,3})\.?\s+(?<quantity>%1)\s*(?<unit>%2)\s+(?<description>\D.*?)\s+%3\s+%4\z)")
            .arg(NUMBER_FORM, unit, money, total),
        kInsensitive);
    QList<InvoiceItem> items;
    for (const QString &raw : _split_lines(text)) {
        // Both forms start with the position's digits.
        const auto first =
            std::find_if(raw.begin(), raw.end(), [](QChar c) { return !c.isSpace(); });
        if (first == raw.end() || !may_be_digit(*first)) {
            continue;
        }
        const QString line = _clean_line(raw);
        QRegularExpressionMatch m = quantity_last.match(line);
        if (!m.hasMatch()) {
            m = quantity_first.match(line);
        }
        if (!m.hasMatch()) {
            continue;
        }
        InvoiceItem item;
        item.position = m.captured(u"position");
        item.description = m.captured(u"description");
        item.quantity = m.captured(u"quantity");
        item.unit = m.captured(u"unit");
        item.unit_price = m.captured(u"price");
        item.line_total = m.captured(u"total");
        item.quantity.replace(QLatin1Char(','), QLatin1Char('.'));
        if (item.unit.compare(QLatin1String("pauschal"), Qt::CaseInsensitive) == 0) {
            item.unit = QStringLiteral("Pauschale");
        }
        if (names_tax_or_total(item.description) || !totals_agree(item)) {
            continue;
        }
        if (is_adjustment(item.description)) {
            item.kind = QStringLiteral("adjustment");
        }
        items.append(item);
    }
    return items;
}

}  // namespace tarvello::parser
