// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/item_columns.h"

#include "tarvello/parser/text_helpers.h"

#include <iterator>
#include <tuple>

namespace tarvello::parser {

// Maps the heading cells of an item table to item fields and finds units written outside a unit
// column. heading_row_columns asks heading_column for each cell and accepts the row only when
// enough fields are named. take_written_unit works on an item already filled from such a table and
// tries the unit field, the quantity cell, the description and the quantity heading in that order,
// stopping at the first that gives a unit.
std::optional<ItemColumn> heading_column(const QString &cell) {
    static const std::pair<ItemColumn, QString> headings[] = {
        {ItemColumn::Position, QStringLiteral(R"(pos|position|nr|lfd\.?\s*nr|pos\.?\s*nr)")},
        {ItemColumn::Quantity, QStringLiteral(R"(menge|anzahl|anz|stunden|std|stk|stück)")},
        {ItemColumn::Unit, QStringLiteral(R"(einheit|eh|me|mengeneinheit)")},
        {ItemColumn::Description,
         QStringLiteral(R"(bezeichnung|beschreibung|leistung|artikel|artikelbezeichnung|)"
                        R"(leistungsbeschreibung|text|produkt|position\s*/\s*leistung)")},
        {ItemColumn::UnitPrice,
         QStringLiteral(R"(einzelpreis|preis|e-?preis|ep|stundensatz|satz|)"
                        R"(preis\s*/\s*(?:einheit|stk|std)|einzelpreis\s+netto)")},
        {ItemColumn::Discount, QStringLiteral(R"(rabatt)")},
        {ItemColumn::LineTotal,
         QStringLiteral(R"(gesamtpreis|gesamt|betrag|summe|g-?preis|gp|)"
                        R"(gesamt\s+netto|betrag\s+netto|netto|gesamtbetrag)")},
    };
    // All headings as one pattern, each a group in the order above: its
    // first group that takes part names the column, as the first of the
    // headings tried one by one would, at one search instead of seven.
    static const QRegularExpression any_heading = [] {
        QStringList groups;
        for (const auto &heading : headings) {
            // The group number is the index into headings plus one, so a heading pattern may use
            // only non-capturing groups; a capturing one would shift all later columns.
            groups << QLatin1Char('(') + heading.second + QLatin1Char(')');
        }
        return QRegularExpression(
            QStringLiteral(R"(\A(?:%1)\z)").arg(groups.join(QLatin1Char('|'))), kInsensitive);
    }();
    // "Preis (€)", "Betrag EUR", "Std.": the heading without currency and points.
    static const QRegularExpression currency(QStringLiteral(R"(\(?\s*(?:€|EUR)\s*\)?)"),
                                             kInsensitive);
    QString heading = _clean_line(cell);
    if (heading.contains(u'€') || heading.contains(QLatin1String("eur"), Qt::CaseInsensitive)) {
        heading.remove(currency);
    }
    heading = strip_ends(heading, QStringLiteral(".:"));
    // Every heading begins with one of these letters; most cells of a page
    // need no pattern then.
    const QChar first = heading.isEmpty() ? QChar() : heading.front().toCaseFolded();
    // A new heading that starts with another ASCII letter needs that letter added here, or it is
    // turned away before the pattern runs. Non-ASCII first letters pass on to the pattern.
    if (heading.isEmpty() ||
        (first.unicode() <= 0x7f && !QStringView(u"abeglmnprst").contains(first))) {
        return std::nullopt;
    }
    const QRegularExpressionMatch m = any_heading.match(heading);
    for (int group = 1; m.hasMatch() && group <= int(std::size(headings)); ++group) {
        if (m.capturedStart(group) >= 0) {
            return headings[group - 1].first;
        }
    }
    return std::nullopt;
}

// "Menge | Text | Preis | Betrag" gives Quantity 0, Description 1, UnitPrice 2 and LineTotal 3;
// fields without a heading stay empty.
std::optional<ItemColumns> heading_row_columns(const QStringList &cells) {
    ItemColumns columns;
    int found = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (const std::optional<ItemColumn> column = heading_column(cells[i])) {
            auto &slot = columns[int(*column)];
            // A heading that occurs twice counts once towards the three, and its last column is
            // the one kept.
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
    // Group 2 is the unit only while NUMBER_FORM holds no capturing group. The \z makes the whole
    // cell match, so "m" cannot win over "m²" by standing earlier.
    static const QRegularExpression with_unit(
        QStringLiteral(R"(\A(%1)\s*(%2)\z)").arg(NUMBER_FORM, UNITS), kInsensitive);
    static const QRegularExpression flat_rate(QStringLiteral(R"(\A(?:pauschal|psch\.?)\z)"),
                                              kInsensitive);
    const QString text = _clean_line(cell);
    if (const QRegularExpressionMatch m = with_unit.match(text); m.hasMatch()) {
        // The number stays as written: "2,5 Std." gives "2,5" and "Std.", with the comma kept.
        return {m.captured(1), written_unit(m.captured(2))};
    }
    if (flat_rate.match(text).hasMatch()) {
        return {QStringLiteral("1"), QStringLiteral("Pauschale")};
    }
    return {cell, QString()};
}

}  // namespace

void take_written_unit(InvoiceItem &item, const QString &quantity_heading) {
    // Only the listed units count here, not short ones of UNITS such as "m", "h" or "g", and a
    // letter must follow. "Pauschale Anfahrt" becomes the unit "Pauschale" and the description
    // "Anfahrt".
    static const QRegularExpression leading_unit(
        QStringLiteral(
            R"(\A(Stück|Stk\.?|Std\.?|Stunden|Pauschale|pauschal|m²|m³|qm|lfm|kg)(?!\p{L})\s+(\p{L}.*)\z)"),
        kSensitive);
    static const QRegularExpression hours(QStringLiteral(R"(\A(?:stunden|std\.?)\z)"),
                                          kInsensitive);
    // A filled unit column wins, and the quantity cell is then left as it is.
    if (!item.unit.isEmpty()) {
        item.unit = written_unit(item.unit);
        return;
    }
    // Without a unit in the cell this assigns the quantity back unchanged and leaves the unit
    // empty, which lets the next steps run.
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
