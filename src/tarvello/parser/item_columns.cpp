// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/item_columns.h"

#include "tarvello/parser/text_helpers.h"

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

QString unit_of_quantity_heading(const QString &heading) {
    static const QRegularExpression hours(QStringLiteral(R"(\A(?:stunden|std\.?)\z)"),
                                          kInsensitive);
    return hours.match(_clean_line(heading)).hasMatch() ? QStringLiteral("Std.") : QString();
}

std::pair<QString, QString> quantity_with_unit(const QString &cell) {
    static const QRegularExpression with_unit(
        QStringLiteral(R"(\A(%1)\s*(Stück|Stk\.?|St\.?|Std\.?|Stunden|h|Tage?|Pauschale|pauschal|)"
                       R"(m²|m2|m³|qm|lfm|lfd\.?\s*m|m|kg|g|l|Psch\.?|Pkt\.?|Paket|Karton)\z)")
            .arg(NUMBER_FORM),
        kInsensitive);
    static const QRegularExpression flat_rate(QStringLiteral(R"(\A(?:pauschal|psch\.?)\z)"),
                                              kInsensitive);
    const QString text = _clean_line(cell);
    if (const QRegularExpressionMatch m = with_unit.match(text); m.hasMatch()) {
        const QString unit = m.captured(2);
        return {m.captured(1), unit.compare(QLatin1String("pauschal"), Qt::CaseInsensitive) == 0
                                   ? QStringLiteral("Pauschale")
                                   : unit};
    }
    if (flat_rate.match(text).hasMatch()) {
        return {QStringLiteral("1"), QStringLiteral("Pauschale")};
    }
    return {cell, QString()};
}

}  // namespace tarvello::parser
