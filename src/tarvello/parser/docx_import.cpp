// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/item_columns.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/recipient_payment.h"
#include "tarvello/parser/text_helpers.h"

#include <array>
#include <optional>
#include <tuple>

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
    // The sender line above the address window names the seller, whose own
    // letterhead is no recipient either.
    QStringList seller_names;
    for (const QString &line : lines) {
        if (is_sender_line(line)) {
            // Keeps the part before the first separator: "Muster GmbH · Hauptstr. 5 · 12345 Ort"
            // gives "Muster GmbH". The class holds the long dash but not the hyphen, so a
            // hyphenated name stays whole.
            seller_names.append(
                _clean_line(line.section(QRegularExpression(QStringLiteral("[·•|–,]")), 0, 0)));
        }
    }
    // Only the first 15 lines can name the recipient, although sender lines were gathered from the
    // whole text. The address lines below may reach past this limit.
    const qsizetype searched = qMin<qsizetype>(lines.size(), 15);
    for (qsizetype i = 0; i < searched; ++i) {
        if (!legal_form.match(lines[i]).hasMatch() || placeholder.match(lines[i]).hasMatch() ||
            is_sender_line(lines[i]) || seller_names.contains(lines[i])) {
            continue;
        }
        // The text recognition read this recipient's whole block already.
        if (result.buyer_name == lines[i] && !result.buyer_address.isEmpty()) {
            return;
        }
        // Of the three lines after the name, those without a digit are dropped, such as a contact
        // person, and the first two others are joined: "Hauptstr. 5" and "12345 Ort" become
        // "Hauptstr. 5, 12345 Ort".
        QStringList with_digits;
        for (qsizetype next = i + 1; next < qMin(lines.size(), i + 4); ++next) {
            if (digit.match(lines[next]).hasMatch()) {
                with_digits.append(lines[next]);
            }
        }
        // Name and address are replaced together or not at all. A name with no digits in the lines
        // after it is passed over and the search goes on, so what the text recognition found can
        // remain.
        if (!with_digits.isEmpty()) {
            result.buyer_name = lines[i];
            result.buyer_address = with_digits.mid(0, 2).join(QStringLiteral(", "));
            return;
        }
    }
}

using Column = ItemColumn;

// Gives an empty text both for a column the table lacks and for a row too short to reach it, so
// callers need no bounds check of their own.
QString column_text(const QStringList &row, const ItemColumns &columns, Column column) {
    const std::optional<qsizetype> &index = columns[int(column)];
    return index && *index < row.size() ? row.at(*index) : QString();
}

// Returns the first row where all three words occur, in whichever cells. They are looked for
// inside the case-folded cell, so "Einzelpreis (netto)" counts and the words passed in must be
// lower case.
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

// In each cell the first word of the list that fits decides: "Menge/Einzelpreis" becomes the
// quantity column. When two cells fit the same column, the later one wins. The unit heading is
// tested separately, so a cell already assigned can serve as the unit column too.
ItemColumns table_columns(const QStringList &header) {
    static const std::pair<const char *, Column> tests[] = {
        {"pos", Column::Position},
        {"menge", Column::Quantity},
        {"bezeichnung", Column::Description},
        {"einzelpreis", Column::UnitPrice},
        {"rabatt", Column::Discount},
        {"gesamtpreis", Column::LineTotal},
    };
    ItemColumns columns;
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString folded = header[i].toCaseFolded();
        for (const auto &[word, column] : tests) {
            if (folded.contains(QLatin1String(word))) {
                columns[int(column)] = i;
                break;
            }
        }
        if (heading_column(header[i]) == Column::Unit) {
            columns[int(Column::Unit)] = i;
        }
    }
    return columns;
}

// The header row and its columns: the classic headings first, then the
// headings small businesses use. The units of the latter may stand in the
// quantity column.
std::optional<std::pair<qsizetype, ItemColumns>> table_header(const QList<QStringList> &rows,
                                                              bool &units_in_quantity) {
    units_in_quantity = false;
    if (const std::optional<qsizetype> header = header_row(rows)) {
        return std::make_pair(*header, table_columns(rows[*header]));
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (const std::optional<ItemColumns> columns = heading_row_columns(rows[i])) {
            units_in_quantity = true;
            return std::make_pair(i, *columns);
        }
    }
    return std::nullopt;
}

// Cells are cleaned before the headings are sought, so headings and values are compared in the
// same form. Rows above the header are ignored, and a table without a header gives no items.
QList<InvoiceItem> table_items(const QList<QStringList> &table) {
    QList<QStringList> rows;
    for (const QStringList &row : table) {
        QStringList cleaned;
        for (const QString &cell : row) {
            cleaned.append(_clean_line(cell));
        }
        rows.append(cleaned);
    }
    bool units_in_quantity = false;
    const auto header = table_header(rows, units_in_quantity);
    if (!header) {
        return {};
    }
    static const QRegularExpression summary(
        QStringLiteral("^(?:zwischensumme|gesamtbetrag|summe|umsatzsteuer)"), kInsensitive);
    const ItemColumns &columns = header->second;
    QList<InvoiceItem> items;
    for (qsizetype i = header->first + 1; i < rows.size(); ++i) {
        InvoiceItem item;
        item.description = column_text(rows[i], columns, Column::Description);
        item.unit_price = column_text(rows[i], columns, Column::UnitPrice);
        item.line_total = column_text(rows[i], columns, Column::LineTotal);
        // A row is an item only with a description that is no subtotal, total or tax, and with at
        // least one of the two prices. A row with a unit price but no line total is therefore
        // kept.
        if (item.description.isEmpty() || summary.match(item.description).hasMatch() ||
            names_tax_or_total(item.description) ||
            (item.unit_price.isEmpty() && item.line_total.isEmpty())) {
            continue;
        }
        item.position = column_text(rows[i], columns, Column::Position);
        // Numbered by the items kept so far, so skipped rows leave no gap: after two items the
        // next one without a number becomes 3.
        if (item.position.isEmpty()) {
            item.position = QString::number(items.size() + 1);
        }
        item.quantity = column_text(rows[i], columns, Column::Quantity);
        item.unit = column_text(rows[i], columns, Column::Unit);
        // Under the classic headings without a unit column the quantity text stays as written.
        // Otherwise the unit is sorted out with the help of the quantity heading, which is why the
        // header row's cell is passed along.
        if (units_in_quantity || !item.unit.isEmpty()) {
            take_written_unit(item, column_text(rows[header->first], columns, Column::Quantity));
        }
        item.discount = column_text(rows[i], columns, Column::Discount);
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
            // bad_alloc is itself a std::exception, so it must be caught first; otherwise running
            // out of memory would pass for an unreadable table.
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
    // These two cells decide whether a row begins at `i`, for example "1" followed by "3 Stk.".
    // The caller must ensure that `i + 6` is a valid index, as cells up to there are read without
    // a check.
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
        // Without a printed line total it is computed: unit price 10,00, quantity 3 and discount
        // 10 % give 10 * 3 * 0.9 = "27,00". A quantity that does not start with a number counts as
        // 1 and a missing discount as 0. Halves round to the even digit.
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
        // The whole line must be "Pos.", so a line such as "Pos. 1" does not start the sequence.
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
    // Moves on a full row after a hit and a single cell otherwise, which carries it over the
    // remaining headings and any text between rows. With six headings and two rows, 20 cells in
    // all, it finds items at 6 and 13 and stops at 20.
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

// Compares only the count and the descriptions in order, so the two readings may differ in
// amounts, quantities or units and still count as the same rows.
bool same_rows(const QList<InvoiceItem> &cells, const QList<InvoiceItem> &table) {
    if (cells.size() != table.size()) {
        return false;
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells[i].description != table[i].description) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Blank lines are dropped, so the steps that count lines, the three after a recipient and the
// seven of an item, count only lines with text.
QStringList cleaned_lines(const QString &text) {
    QStringList lines;
    for (const QString &line : _split_lines(text)) {
        if (QString cleaned = _clean_line(line); !cleaned.isEmpty()) {
            lines.append(cleaned);
        }
    }
    return lines;
}

// Runs from the general to the specific: the text recognition fills everything first, then the
// recipient step may replace the buyer, and items read from a table or a cell sequence replace the
// recognised ones. If neither gives items, those of the text recognition stay.
Extraction extract_docx(const WordDocument &document) {
    Extraction result = extract_text(document.text);
    const QStringList lines = cleaned_lines(document.text);
    take_recipient_by_legal_form(lines, result);
    // The cells after "Pos." are read in one fixed order; where a table was
    // read, they replace its items only when they are that table's rows.
    QList<InvoiceItem> table = first_table_items(document.tables);
    if (!table.isEmpty()) {
        result.items = table;
    }
    // Without table items a non-empty cell sequence is enough.
    if (QList<InvoiceItem> items = cell_sequence_items(lines);
        !items.isEmpty() && (table.isEmpty() || same_rows(items, table))) {
        result.items = items;
    }
    // Put in front, so it comes before notes the text recognition may have left.
    result.notes.prepend(QStringLiteral(
        "Word-Dokument lokal eingelesen. Bitte alle übernommenen Werte mit dem Original "
        "vergleichen."));
    return result;
}

}  // namespace tarvello::parser
