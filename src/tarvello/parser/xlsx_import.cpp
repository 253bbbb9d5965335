// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/item_columns.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/text_helpers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>

namespace tarvello::parser {

namespace {

// Compared with row numbers, not with a count of rows, so blank rows above the invoice use up the
// sample too.
constexpr int kSampleRows = 40;

QString two_decimals(double value) {
    // The largest double has 309 digits before the point, so with sign, point and two decimals it
    // still fits and the conversion needs no error check.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, result.ptr - buffer)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// Reads a number only if it fills the whole text: "2,5" gives 2.5, while "3 Stück" and "1.300,28"
// (which becomes "1.300.28") give none. The text is taken by value because replace() changes it in
// place.
std::optional<double> as_double(QString text) {
    const QByteArray bytes = text.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toLatin1();
    // from_chars accepts a minus sign but no plus, so a plus is stepped over.
    const char *begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, bytes.constData() + bytes.size(), value);
    if (error != std::errc() || stop != bytes.constData() + bytes.size() || begin == stop) {
        return std::nullopt;
    }
    return value;
}

// A row's text cells placed by column (counted from 0 for A).
QStringList row_texts(const SheetRow &row) {
    QStringList cells;
    for (const SheetCell &cell : row.cells) {
        if (cell.value.kind == CellValue::Kind::Text && cell.column <= 1000) {
            // Pads with empty strings so that the index in the list is the column less one: texts
            // in A and C give three entries, the middle one empty. Number cells leave such a gap
            // as well. The limit of 1000 columns keeps one far-off cell from filling the list with
            // padding.
            while (cells.size() < cell.column - 1) {
                cells.append(QString());
            }
            cells.append(cell.value.text);
        }
    }
    return cells;
}

// The first row whose text cells are item headings as small businesses
// write them, with its columns.
std::optional<std::pair<int, ItemColumns>> heading_row(const Worksheet &sheet, int last_row) {
    for (const SheetRow &row : sheet.rows) {
        // Stopping here relies on the rows being in ascending order.
        if (row.row > last_row) {
            break;
        }
        if (const std::optional<ItemColumns> columns = heading_row_columns(row_texts(row))) {
            return std::make_pair(row.row, *columns);
        }
    }
    return std::nullopt;
}

// The sheet holding the invoice: its first 40 rows mention "Rechnung" and an
// item heading.
const Worksheet *invoice_sheet(const Workbook &workbook) {
    static const QRegularExpression invoice(QStringLiteral("Rechnung"), kInsensitive);
    static const QRegularExpression heading(QStringLiteral("Beschreibung|Einzelpreis"),
                                            kInsensitive);
    for (const Worksheet &sheet : workbook.sheets) {
        QStringList sample;
        for (const SheetRow &row : sheet.rows) {
            if (row.row > kSampleRows) {
                break;
            }
            for (const SheetCell &cell : row.cells) {
                if (cell.value.kind == CellValue::Kind::Text) {
                    sample.append(cell.value.text);
                }
            }
        }
        const QString text = sample.join(QLatin1Char(' '));
        // Both tests must hold for the same sheet, and the first such sheet wins. The pointer
        // returned points into the workbook, which has to outlive it.
        if (invoice.match(text).hasMatch() &&
            (heading.match(text).hasMatch() || heading_row(sheet, kSampleRows))) {
            return &sheet;
        }
    }
    return nullptr;
}

// A label cell and the value cell after it read as one: "Rechnungsnummer:
// RE-1", "Summe netto 1.300,28".
QString sheet_text(const Worksheet &sheet) {
    QStringList lines;
    for (const SheetRow &row : sheet.rows) {
        QString line;
        bool after_label = false;
        for (const SheetCell &cell : row.cells) {
            const QString text = _cell_text(cell.value);
            // Skipping before after_label is touched lets a label reach its value across empty
            // cells.
            if (text.isEmpty()) {
                continue;
            }
            if (!line.isEmpty()) {
                line += after_label ? QStringLiteral(" ") : QStringLiteral(" | ");
            }
            line += text;
            // Only a text cell can be a label, so the cell after a value is set off with " | "
            // again.
            after_label = cell.value.kind == CellValue::Kind::Text && is_value_label(text);
        }
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

using Column = ItemColumn;
using ColumnMap = ItemColumns;

// The first row with the labels "beschreibung" and "einzelpreis" and its
// column map (columns counted from 0 for A).
struct HeaderRow {
    int row = 1;
    ColumnMap columns;
    bool units_in_quantity = false;  // headings as small businesses write them
};

// Looks through the whole sheet for the two fixed labels first and falls back to the looser
// headings only if no row has both. A strict heading far down therefore beats a loose one above
// it.
std::optional<HeaderRow> header_row(const Worksheet &sheet) {
    static const std::pair<const char *, Column> tests[] = {
        {"pos", Column::Position},          {"beschreibung", Column::Description},
        {"menge", Column::Quantity},        {"einzelpreis", Column::UnitPrice},
        {"gesamtpreis", Column::LineTotal},
    };
    for (const SheetRow &row : sheet.rows) {
        QStringList labels;  // distinct, in order of first occurrence
        QHash<QString, int> column_of;
        for (const SheetCell &cell : row.cells) {
            if (cell.value.kind != CellValue::Kind::Text) {
                continue;
            }
            const QString label = cell.value.text.trimmed().toCaseFolded();
            if (!column_of.contains(label)) {
                labels.append(label);
            }
            // A repeated label keeps its place in the list but takes the later column: "Menge" in
            // C and F ends up as column 5, which is F.
            column_of.insert(label, cell.column - 1);
        }
        const auto has_label = [&](const char *word) {
            for (const QString &label : labels) {
                if (label.contains(QLatin1String(word))) {
                    return true;
                }
            }
            return false;
        };
        if (!has_label("beschreibung") || !has_label("einzelpreis")) {
            continue;
        }
        ColumnMap columns;
        for (const QString &label : labels) {
            for (const auto &[word, column] : tests) {
                // Part of the label is enough, so "einzelpreis (netto)" counts as the unit price.
                // The break lets one label fill at most one of these five columns; if two labels
                // contain the same word, the later one in the list wins.
                if (label.contains(QLatin1String(word))) {
                    columns[int(column)] = column_of.value(label);
                    break;
                }
            }
            // The unit has no entry in the table above and is recognised by heading_column
            // instead.
            if (heading_column(label) == Column::Unit) {
                columns[int(Column::Unit)] = column_of.value(label);
            }
        }
        return HeaderRow{row.row, columns};
    }
    if (const auto heading = heading_row(sheet, sheet.last_row)) {
        return HeaderRow{heading->first, heading->second, true};
    }
    return std::nullopt;
}

CellValue value_in(const SheetRow &row, const std::optional<qsizetype> &column) {
    if (column) {
        for (const SheetCell &cell : row.cells) {
            // Column maps count from 0 while cells count from 1, hence the added one. An unset
            // column or a missing cell gives a default CellValue.
            if (cell.column == *column + 1) {
                return cell.value;
            }
        }
    }
    return {};
}

QString cell_in(const SheetRow &row, const std::optional<qsizetype> &column) {
    return _cell_text(value_in(row, column));
}

// A price stored with three decimals (0,845) keeps them where the row's line
// total is quantity × that price; elsewhere it reads as any cell, in cents.
QString price_text(const CellValue &value, const QString &quantity, const QString &line_total) {
    const QString cents = _cell_text(value);
    // Without a line total there is nothing to check the third decimal against. The bound on the
    // value also keeps the text below far shorter than its 64 characters.
    if (value.kind != CellValue::Kind::Float || line_total.isEmpty() ||
        std::abs(value.number) >= 1e9) {
        return cents;
    }
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value.number, std::chars_format::fixed, 3);
    const QString thousandths =
        QString::fromLatin1(buffer, end.ptr - buffer).replace(QLatin1Char('.'), QLatin1Char(','));
    try {
        const Decimal total = _decimal_amount(line_total);
        const Decimal count =
            _decimal_amount(QString(quantity).replace(QLatin1Char('.'), QLatin1Char(',')));
        const auto gives_total = [&](const QString &price) {
            return (count * _decimal_amount(price)).rounded(2, Rounding::HalfAwayFromZero) == total;
        };
        // Three decimals are used only when cents miss the total and thousandths hit it. For 200
        // pieces at 0,846 and a total of 169,20, the price in cents, 0,85, gives 170,00, whereas
        // 0,846 gives 169,20 and is kept. If both fit, cents stay.
        return !gives_total(cents) && gives_total(thousandths) ? thousandths : cents;
    } catch (const InvalidAmountError &) {
        // An amount that cannot be read proves nothing about the price, so it stays in cents.
        return cents;
    }
}

QList<InvoiceItem> sheet_items(const Worksheet &sheet, int header, const ColumnMap &columns,
                               bool units_in_quantity) {
    static const QRegularExpression sample_row(QStringLiteral("Ihr Produkt|Dienstleistung"),
                                               kInsensitive);
    static const QRegularExpression summary(
        QStringLiteral("^(?:rechnungsbetrag|summe|gesamtbetrag)"), kInsensitive);
    QList<InvoiceItem> items;
    QString quantity_heading;
    for (const SheetRow &row : sheet.rows) {
        if (row.row == header) {
            // The heading's own text is kept for take_written_unit, which gets it along with each
            // item.
            quantity_heading = cell_in(row, columns[int(Column::Quantity)]);
        }
        if (row.row <= header) {
            continue;
        }
        InvoiceItem item;
        item.description = cell_in(row, columns[int(Column::Description)]);
        // Such rows are passed over and do not end the table, so items below a subtotal are still
        // read. The summary words count only at the start of the description.
        if (item.description.isEmpty() || sample_row.match(item.description).hasMatch() ||
            summary.match(item.description).hasMatch()) {
            continue;
        }
        if (names_tax_or_total(item.description)) {
            continue;
        }
        item.quantity = cell_in(row, columns[int(Column::Quantity)]);
        item.unit = cell_in(row, columns[int(Column::Unit)]);
        // This has to come before the price and the total are worked out, because both use
        // item.quantity as it stands after this call.
        if (units_in_quantity || !item.unit.isEmpty()) {
            take_written_unit(item, quantity_heading);
        }
        // Read ahead of the unit price, since price_text checks the price against it.
        item.line_total = cell_in(row, columns[int(Column::LineTotal)]);
        item.unit_price = price_text(value_in(row, columns[int(Column::UnitPrice)]), item.quantity,
                                     item.line_total);
        item.position = cell_in(row, columns[int(Column::Position)]);
        if (item.position.isEmpty()) {
            // Counts the items kept so far, not the sheet's rows: after two kept items, a row
            // without a position becomes "3".
            item.position = QString::number(items.size() + 1);
        }
        // A missing total is worked out from quantity and price: 2,00 times 12,50 gives "25,00".
        // If either is no plain number, the total stays empty and the item is judged by its price
        // alone.
        if (item.line_total.isEmpty() && !item.quantity.isEmpty() && !item.unit_price.isEmpty()) {
            const std::optional<double> quantity = as_double(item.quantity);
            const std::optional<double> price = as_double(item.unit_price);
            if (quantity && price) {
                item.line_total = two_decimals(*quantity * *price);
            }
        }
        // A row with a description but neither price nor total, such as a subheading, is no item.
        if (!item.line_total.isEmpty() || !item.unit_price.isEmpty()) {
            items.append(item);
        }
    }
    return items;
}

// The four cells of the Excel invoice template.
void take_template_cells(const Worksheet &sheet, Extraction &result) {
    static const QRegularExpression number(QStringLiteral(R"(Nr\.?\s*([A-Za-z0-9._/\-]+))"),
                                           kInsensitive);
    static const QRegularExpression date(GERMAN_DATE, kSensitive);
    static const QRegularExpression name_placeholder(
        QStringLiteral("Name Ihres|Firmenname|Ansprechpartner"), kInsensitive);
    static const QRegularExpression address_placeholder(QStringLiteral("Firmenanschrift|Anschrift"),
                                                        kInsensitive);
    // The cells read are in column 3, which is C, at rows 10, 12, 16 and 17.
    const auto cell = [&sheet](int row) { return _cell_text(sheet.value(row, 3)); };
    // An "X" after "Nr." is the template's blank, so the number already found in the sheet's text
    // stays. The date below is likewise replaced only on a match.
    if (const QRegularExpressionMatch match = number.match(cell(10));
        match.hasMatch() && match.captured(1).toUpper() != QLatin1String("X")) {
        result.invoice_number = match.captured(1);
    }
    if (const QRegularExpressionMatch match = date.match(cell(12)); match.hasMatch()) {
        result.invoice_date = normalise_date(match.captured());
    }
    const QString name = cell(16);
    // Unlike number and date, the buyer's name and address are set in each case: an empty cell or
    // a placeholder clears what the text extraction had found.
    result.buyer_name =
        name.isEmpty() || name_placeholder.match(name).hasMatch() ? QString() : name;
    const QString address = cell(17);
    result.buyer_address =
        address.isEmpty() || address_placeholder.match(address).hasMatch() ? QString() : address;
}

}  // namespace

// Number cells come out with two decimals and a comma, so a quantity stored as 2 reads "2,00".
// Text is trimmed, which lets callers take an empty result for a blank cell.
QString _cell_text(const CellValue &value) {
    switch (value.kind) {
        case CellValue::Kind::Absent:
            return {};
        case CellValue::Kind::Float:
            return two_decimals(value.number);
        default:
            return value.text.trimmed();
    }
}

Extraction extract_xlsx(const Workbook &workbook) {
    const Worksheet *sheet = invoice_sheet(workbook);
    if (!sheet) {
        throw ImportError(
            "In der Excel-Datei wurde kein Rechnungsblatt mit Positionsüberschriften gefunden.");
    }
    const QString text = sheet_text(*sheet);
    // The general text extraction fills the record first; items and template cells then overwrite
    // parts of it, so this call cannot move below them.
    Extraction result = extract_text(text);
    QList<InvoiceItem> items;
    const auto header = header_row(*sheet);
    if (header) {
        items = sheet_items(*sheet, header->row, header->columns, header->units_in_quantity);
    }
    // Without a heading row, or with one that yields no items, the same flattened text is searched
    // for freely written items.
    result.items = items.isEmpty() ? _extract_freeform_items(text) : items;
    // The template's cells lie above its item table; in a sheet laid out
    // otherwise these addresses may hold anything.
    if (!header || header->row > 17) {
        // Row 17 is the last one read there, so a heading from row 18 on lies below all four
        // cells.
        take_template_cells(*sheet, result);
    }
    // Put in front so that it comes before the notes the text extraction may have left.
    result.notes.prepend(QStringLiteral(
        "Excel-Arbeitsmappe lokal eingelesen. Bitte insbesondere Formeln, Summen und "
        "Steuerangaben prüfen."));
    if (result.items.isEmpty()) {
        result.notes.append(
            QStringLiteral("Keine ausgefüllten Rechnungspositionen in der Excel-Vorlage erkannt."));
    }
    return result;
}

}  // namespace tarvello::parser
