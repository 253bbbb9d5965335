// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/text_helpers.h"

#include <array>
#include <optional>

namespace tarvello::parser {

namespace {

// Step: a recipient line with a legal form and up to three following lines,
// of which those with digits are the address.
void take_recipient_by_legal_form(const QStringList &lines, Extraction &result) {
    static const QRegularExpression legal_form(
        with_word_boundaries(QStringLiteral(R"(\b(?:GmbH|GbR|KG)\b|\be\.\s*K\.)")), kInsensitive);
    static const QRegularExpression placeholder(QStringLiteral("Mathilda Musterfrau"),
                                                kInsensitive);
    static const QRegularExpression digit(QStringLiteral(R"(\d)"), kSensitive);
    const qsizetype searched = qMin<qsizetype>(lines.size(), 15);
    for (qsizetype i = 0; i < searched; ++i) {
        if (!legal_form.match(lines[i]).hasMatch() || placeholder.match(lines[i]).hasMatch()) {
            continue;
        }
        QStringList with_digits;
        for (qsizetype next = i + 1; next < qMin(lines.size(), i + 4); ++next) {
            if (digit.match(lines[next]).hasMatch()) {
                with_digits.append(lines[next]);
            }
        }
        if (!with_digits.isEmpty()) {
            result.buyer_name = lines[i];
            result.buyer_address = with_digits.mid(0, 2).join(QStringLiteral(", "));
            return;
        }
    }
}

enum Column { kPosition, kQuantity, kDescription, kUnitPrice, kDiscount, kLineTotal, kColumns };
using ColumnMap = std::array<std::optional<qsizetype>, kColumns>;

QString column_text(const QStringList &row, const std::optional<qsizetype> &column) {
    return column && *column < row.size() ? row.at(*column) : QString();
}

std::optional<qsizetype> header_row(const QList<QStringList> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto any_cell_contains = [&](const char *word) {
            for (const QString &cell : rows[i]) {
                if (cell.toCaseFolded().contains(QLatin1String(word))) {
                    return true;
                }
            }
            return false;
        };
        if (any_cell_contains("bezeichnung") && any_cell_contains("einzelpreis") &&
            any_cell_contains("gesamtpreis")) {
            return i;
        }
    }
    return std::nullopt;
}

ColumnMap table_columns(const QStringList &header) {
    static const std::pair<const char *, Column> tests[] = {
        {"pos", kPosition},          {"menge", kQuantity},  {"bezeichnung", kDescription},
        {"einzelpreis", kUnitPrice}, {"rabatt", kDiscount}, {"gesamtpreis", kLineTotal},
    };
    ColumnMap columns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString folded = header[i].toCaseFolded();
        for (const auto &[word, column] : tests) {
            if (folded.contains(QLatin1String(word))) {
                columns[column] = i;
                break;
            }
        }
    }
    return columns;
}

QList<InvoiceItem> table_items(const QList<QStringList> &table) {
    QList<QStringList> rows;
    for (const QStringList &row : table) {
        QStringList cleaned;
        for (const QString &cell : row) {
            cleaned.append(_clean_line(cell));
        }
        rows.append(cleaned);
    }
    const std::optional<qsizetype> header = header_row(rows);
    if (!header) {
        return {};
    }
    static const QRegularExpression summary(
        QStringLiteral("^(?:zwischensumme|gesamtbetrag|summe|umsatzsteuer)"), kInsensitive);
    const ColumnMap columns = table_columns(rows[*header]);
    QList<InvoiceItem> items;
    for (qsizetype i = *header + 1; i < rows.size(); ++i) {
        InvoiceItem item;
        item.description = column_text(rows[i], columns[kDescription]);
        item.unit_price = column_text(rows[i], columns[kUnitPrice]);
        item.line_total = column_text(rows[i], columns[kLineTotal]);
        if (item.description.isEmpty() || summary.match(item.description).hasMatch() ||
            (item.unit_price.isEmpty() && item.line_total.isEmpty())) {
            continue;
        }
        item.position = column_text(rows[i], columns[kPosition]);
        if (item.position.isEmpty()) {
            item.position = QString::number(items.size() + 1);
        }
        item.quantity = column_text(rows[i], columns[kQuantity]);
        item.discount = column_text(rows[i], columns[kDiscount]);
        items.append(item);
    }
    return items;
}

// The first table with item headings that gives items; a table the reader
// cannot make sense of is passed over without a note.
QList<InvoiceItem> first_table_items(const QList<QList<QStringList>> &tables) {
    for (const QList<QStringList> &table : tables) {
        try {
            if (QList<InvoiceItem> items = table_items(table); !items.isEmpty()) {
                return items;
            }
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &) {
        }
    }
    return {};
}

// Seven cells starting at `cells[i]`: position, quantity, description, unit
// price, tax (not used), discount, line total.
std::optional<InvoiceItem> cell_item(const QStringList &cells, qsizetype i) {
    static const QRegularExpression position(QStringLiteral(R"(^\d{1,3}$)"), kSensitive);
    static const QRegularExpression quantity_unit(
        NUMBER_FORM + QStringLiteral(R"(\s*(?:Stk\.?|Stück|Std\.?|Stunden|Pauschal))"),
        kInsensitive);
    static const QRegularExpression leading_number(QStringLiteral("^") + NUMBER_FORM, kSensitive);
    static const QRegularExpression percentage(
        QStringLiteral("^(") + NUMBER_FORM + QStringLiteral(R"()\s*%$)"), kSensitive);
    if (!position.match(cells[i]).hasMatch() || !quantity_unit.match(cells[i + 1]).hasMatch()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch price = AMOUNT_RE.match(cells[i + 3]);
    if (!price.hasMatch()) {
        return std::nullopt;
    }
    const auto number = [](QString text) {
        return *Decimal::from_plain(text.replace(QLatin1Char(','), QLatin1Char('.')).toStdString());
    };
    InvoiceItem item;
    item.position = cells[i];
    item.quantity = cells[i + 1];
    item.description = cells[i + 2];
    item.unit_price = _amount(price.captured());
    const QRegularExpressionMatch discount = percentage.match(cells[i + 5]);
    if (discount.hasMatch()) {
        item.discount = cells[i + 5];
    }
    if (const QRegularExpressionMatch total = AMOUNT_RE.match(cells[i + 6]); total.hasMatch()) {
        item.line_total = _amount(total.captured());
    } else {
        const QRegularExpressionMatch quantity = leading_number.match(cells[i + 1]);
        const Decimal quantity_value = quantity.hasMatch() ? number(quantity.captured()) : 1;
        const Decimal discount_value = discount.hasMatch() ? number(discount.captured(1)) : 0;
        const Decimal computed = _decimal_amount(item.unit_price) * quantity_value *
                                 (Decimal(1) - discount_value.divided_by(100));
        item.line_total = QString::fromStdString(computed.to_fixed(2, Rounding::HalfEven))
                              .replace(QLatin1Char('.'), QLatin1Char(','));
    }
    return item;
}

// Step: table cells that stand one per line after a lone "Pos." line.
QList<InvoiceItem> cell_sequence_items(const QStringList &lines) {
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].toCaseFolded() == QLatin1String("pos.")) {
            start = i + 1;
            break;
        }
    }
    if (start < 0) {
        return {};
    }
    const QStringList cells = lines.mid(start);
    QList<InvoiceItem> items;
    for (qsizetype i = 0; i + 6 < cells.size();) {
        if (std::optional<InvoiceItem> item = cell_item(cells, i)) {
            items.append(*item);
            i += 7;
        } else {
            ++i;
        }
    }
    return items;
}

}  // namespace

QStringList cleaned_lines(const QString &text) {
    QStringList lines;
    for (const QString &line : _split_lines(text)) {
        if (QString cleaned = _clean_line(line); !cleaned.isEmpty()) {
            lines.append(cleaned);
        }
    }
    return lines;
}

Extraction extract_docx(const WordDocument &document) {
    Extraction result = extract_text(document.text);
    const QStringList lines = cleaned_lines(document.text);
    take_recipient_by_legal_form(lines, result);
    if (QList<InvoiceItem> items = first_table_items(document.tables); !items.isEmpty()) {
        result.items = items;
    }
    if (QList<InvoiceItem> items = cell_sequence_items(lines); !items.isEmpty()) {
        result.items = items;
    }
    result.notes.prepend(QStringLiteral(
        "Word-Dokument lokal eingelesen. Bitte alle übernommenen Werte mit dem Original "
        "vergleichen."));
    return result;
}

}  // namespace tarvello::parser
