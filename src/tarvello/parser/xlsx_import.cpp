// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/text_helpers.h"

#include <array>
#include <charconv>
#include <optional>

namespace tarvello::parser {

namespace {

constexpr int kSampleRows = 40;

QString two_decimals(double value) {
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return QString::fromLatin1(buffer, result.ptr - buffer)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

std::optional<double> as_double(QString text) {
    const QByteArray bytes = text.replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toLatin1();
    const char *begin = bytes.constData() + (bytes.startsWith('+') ? 1 : 0);
    double value = 0;
    const auto [stop, error] = std::from_chars(begin, bytes.constData() + bytes.size(), value);
    if (error != std::errc() || stop != bytes.constData() + bytes.size() || begin == stop) {
        return std::nullopt;
    }
    return value;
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
        if (invoice.match(text).hasMatch() && heading.match(text).hasMatch()) {
            return &sheet;
        }
    }
    return nullptr;
}

QString sheet_text(const Worksheet &sheet) {
    QStringList lines;
    for (const SheetRow &row : sheet.rows) {
        QStringList cells;
        for (const SheetCell &cell : row.cells) {
            if (QString text = _cell_text(cell.value); !text.isEmpty()) {
                cells.append(text);
            }
        }
        if (!cells.isEmpty()) {
            lines.append(cells.join(QStringLiteral(" | ")));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

enum Column { kPosition, kDescription, kQuantity, kUnitPrice, kLineTotal, kColumns };
using ColumnMap = std::array<std::optional<int>, kColumns>;

// The first row with the labels "beschreibung" and "einzelpreis" and its
// column map (columns counted from 0 for A).
std::optional<std::pair<int, ColumnMap>> header_row(const Worksheet &sheet) {
    static const std::pair<const char *, Column> tests[] = {
        {"pos", kPosition},          {"beschreibung", kDescription}, {"menge", kQuantity},
        {"einzelpreis", kUnitPrice}, {"gesamtpreis", kLineTotal},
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
                if (label.contains(QLatin1String(word))) {
                    columns[column] = column_of.value(label);
                    break;
                }
            }
        }
        return std::make_pair(row.row, columns);
    }
    return std::nullopt;
}

QString cell_in(const SheetRow &row, const std::optional<int> &column) {
    if (!column) {
        return {};
    }
    for (const SheetCell &cell : row.cells) {
        if (cell.column == *column + 1) {
            return _cell_text(cell.value);
        }
    }
    return {};
}

QList<InvoiceItem> sheet_items(const Worksheet &sheet, int header, const ColumnMap &columns) {
    static const QRegularExpression sample_row(QStringLiteral("Ihr Produkt|Dienstleistung"),
                                               kInsensitive);
    static const QRegularExpression summary(
        QStringLiteral("^(?:rechnungsbetrag|summe|gesamtbetrag)"), kInsensitive);
    QList<InvoiceItem> items;
    for (const SheetRow &row : sheet.rows) {
        if (row.row <= header) {
            continue;
        }
        InvoiceItem item;
        item.description = cell_in(row, columns[kDescription]);
        if (item.description.isEmpty() || sample_row.match(item.description).hasMatch() ||
            summary.match(item.description).hasMatch() || names_tax_or_total(item.description)) {
            continue;
        }
        item.quantity = cell_in(row, columns[kQuantity]);
        item.unit_price = cell_in(row, columns[kUnitPrice]);
        item.line_total = cell_in(row, columns[kLineTotal]);
        item.position = cell_in(row, columns[kPosition]);
        if (item.position.isEmpty()) {
            item.position = QString::number(items.size() + 1);
        }
        if (item.line_total.isEmpty() && !item.quantity.isEmpty() && !item.unit_price.isEmpty()) {
            const std::optional<double> quantity = as_double(item.quantity);
            const std::optional<double> price = as_double(item.unit_price);
            if (quantity && price) {
                item.line_total = two_decimals(*quantity * *price);
            }
        }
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
    const auto cell = [&sheet](int row) { return _cell_text(sheet.value(row, 3)); };
    if (const QRegularExpressionMatch match = number.match(cell(10));
        match.hasMatch() && match.captured(1).toUpper() != QLatin1String("X")) {
        result.invoice_number = match.captured(1);
    }
    if (const QRegularExpressionMatch match = date.match(cell(12)); match.hasMatch()) {
        result.invoice_date = normalise_date(match.captured());
    }
    const QString name = cell(16);
    result.buyer_name =
        name.isEmpty() || name_placeholder.match(name).hasMatch() ? QString() : name;
    const QString address = cell(17);
    result.buyer_address =
        address.isEmpty() || address_placeholder.match(address).hasMatch() ? QString() : address;
}

}  // namespace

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
    Extraction result = extract_text(text);
    QList<InvoiceItem> items;
    if (const auto header = header_row(*sheet)) {
        items = sheet_items(*sheet, header->first, header->second);
    }
    result.items = items.isEmpty() ? _extract_freeform_items(text) : items;
    take_template_cells(*sheet, result);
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
