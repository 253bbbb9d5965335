// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/item_columns.h"

#include "tarvello/parser/text_helpers.h"

#include <tuple>

namespace tarvello::parser {

std::optional<ItemColumn> heading_column(const QString &cell) {
    static const std::pair<ItemColumn, QRegularExpression> headings[] = {
        {ItemColumn::Position,
         QRegularExpression(QStringLiteral(R"(\A(?:pos|position|nr|lfd\.?\s*nr|pos\.?\s*nr)\z)"),
                            kInsensitive)},
        {ItemColumn::Quantity,
         QRegularExpression(QStringLiteral(R"(\A(?:menge|anzahl|anz|stunden|std|stk|stück)\z)"),
                            kInsensitive)},
        {ItemColumn::Unit,
         QRegularExpression(QStringLiteral(R"(\A(?:einheit|eh|me|mengeneinheit)\z)"),
                            kInsensitive)},
        {ItemColumn::Description,
         QRegularExpression(
             QStringLiteral(R"(\A(?:bezeichnung|beschreibung|leistung|artikel|artikelbezeichnung|)"
                            R"(leistungsbeschreibung|text|produkt|position\s*/\s*leistung)\z)"),
             kInsensitive)},
        {ItemColumn::UnitPrice,
         QRegularExpression(
             QStringLiteral(R"(\A(?:einzelpreis|preis|e-?preis|ep|stundensatz|satz|)"
                            R"(preis\s*/\s*(?:einheit|stk|std)|einzelpreis\s+netto)\z)"),
             kInsensitive)},
        {ItemColumn::Discount, QRegularExpression(QStringLiteral(R"(\Arabatt\z)"), kInsensitive)},
        {ItemColumn::LineTotal,
         QRegularExpression(
             QStringLiteral(R"(\A(?:gesamtpreis|gesamt|betrag|summe|g-?preis|gp|)"
                            R"(gesamt\s+netto|betrag\s+netto|netto|gesamtbetrag)\z)"),
             kInsensitive)},
    };
    // "Preis (€)", "Betrag EUR", "Std.": the heading without currency and points.
    static const QRegularExpression currency(QStringLiteral(R"(\(?\s*(?:€|EUR)\s*\)?)"),
                                             kInsensitive);
    QString heading = _clean_line(cell);
    heading.remove(currency);
    heading = strip_ends(heading, QStringLiteral(".:"));
    for (const auto &[column, pattern] : headings) {
        if (pattern.match(heading).hasMatch()) {
            return column;
        }
    }
    return std::nullopt;
}

std::optional<ItemColumns> heading_row_columns(const QStringList &cells) {
    ItemColumns columns;
    int found = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (const std::optional<ItemColumn> column = heading_column(cells[i])) {
            auto &slot = columns[int(*column)];
            found += !slot.has_value();
            slot = i;
        }
    }
    const auto has = [&columns](ItemColumn column) { return columns[int(column)].has_value(); };
    if (found < 3 || !has(ItemColumn::Description) ||
        !(has(ItemColumn::UnitPrice) || has(ItemColumn::LineTotal))) {
        return std::nullopt;
    }
    return columns;
}

namespace {

const QString UNITS = QStringLiteral(
    R"((?:Stück|Stk\.?|St\.?|Std\.?|Stunden|h|Tage?|Pauschale|pauschal|m²|m2|m³|qm|lfm|lfd\.?\s*m|m|kg|g|l|Psch\.?|Pkt\.?|Paket|Karton))");

QString written_unit(const QString &unit) {
    return unit.compare(QLatin1String("pauschal"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Pauschale")
               : unit;
}

// A quantity cell that carries its unit ("120 Stk", "2,5 Std.", "pauschal"):
// (quantity, unit); the cell unchanged with no unit otherwise.
std::pair<QString, QString> quantity_with_unit(const QString &cell) {
    static const QRegularExpression with_unit(
        QStringLiteral(R"(\A(%1)\s*(%2)\z)").arg(NUMBER_FORM, UNITS), kInsensitive);
    static const QRegularExpression flat_rate(QStringLiteral(R"(\A(?:pauschal|psch\.?)\z)"),
                                              kInsensitive);
    const QString text = _clean_line(cell);
    if (const QRegularExpressionMatch m = with_unit.match(text); m.hasMatch()) {
        return {m.captured(1), written_unit(m.captured(2))};
    }
    if (flat_rate.match(text).hasMatch()) {
        return {QStringLiteral("1"), QStringLiteral("Pauschale")};
    }
    return {cell, QString()};
}

}  // namespace

void take_written_unit(InvoiceItem &item, const QString &quantity_heading) {
    static const QRegularExpression leading_unit(
        QStringLiteral(
            R"(\A(Stück|Stk\.?|Std\.?|Stunden|Pauschale|pauschal|m²|m³|qm|lfm|kg)(?!\p{L})\s+(\p{L}.*)\z)"),
        kSensitive);
    static const QRegularExpression hours(QStringLiteral(R"(\A(?:stunden|std\.?)\z)"),
                                          kInsensitive);
    if (!item.unit.isEmpty()) {
        item.unit = written_unit(item.unit);
        return;
    }
    std::tie(item.quantity, item.unit) = quantity_with_unit(item.quantity);
    if (!item.unit.isEmpty()) {
        return;
    }
    if (const QRegularExpressionMatch m = leading_unit.match(item.description); m.hasMatch()) {
        item.unit = written_unit(m.captured(1));
        item.description = m.captured(2);
    } else if (hours.match(_clean_line(quantity_heading)).hasMatch()) {
        item.unit = QStringLiteral("Std.");
    }
}

}  // namespace tarvello::parser
