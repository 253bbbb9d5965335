// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/file_content.h"

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace tarvello::parser {

// Looks up cells in a worksheet that stores only filled ones, and turns the content of a read file
// into bytes and back. serialised() writes a kind byte and then the fields of the alternative
// held; deserialised() lets that byte choose which alternative to fill. The stream carries no
// field names, so each pair of operators must agree on order and integer widths, and both
// functions on the stream version.
CellValue Worksheet::value(int row, int column) const {
    // The binary search relies on rows in ascending order. It yields the first row not below the
    // wanted one, hence the equality check: with rows 1 and 4 stored, asking for 3 lands on 4 and
    // returns an absent value.
    const auto stored_row =
        std::lower_bound(rows.begin(), rows.end(), row,
                         [](const SheetRow &r, int wanted) { return r.row < wanted; });
    if (stored_row == rows.end() || stored_row->row != row) {
        return {};
    }
    const auto cell =
        std::lower_bound(stored_row->cells.begin(), stored_row->cells.end(), column,
                         [](const SheetCell &c, int wanted) { return c.column < wanted; });
    // The end test must come first, as a column beyond the last stored cell leaves no cell to look
    // at.
    return cell == stored_row->cells.end() || cell->column != column ? CellValue{} : cell->value;
}

// Found by argument-dependent lookup from Qt's list streaming, so outside
// the anonymous namespace.
QDataStream &operator<<(QDataStream &out, const WordDocument &document) {
    return out << document.text << document.tables;
}
QDataStream &operator>>(QDataStream &in, WordDocument &document) {
    return in >> document.text >> document.tables;
}

QDataStream &operator<<(QDataStream &out, const SheetCell &cell) {
    return out << qint32(cell.column) << quint8(cell.value.kind) << cell.value.text
               << cell.value.number;
}
QDataStream &operator>>(QDataStream &in, SheetCell &cell) {
    qint32 column = 0;
    quint8 kind = 0;
    in >> column >> kind >> cell.value.text >> cell.value.number;
    cell.column = column;
    // Holds the kind within the enumeration: a byte of 9 becomes Formatted (4). This works only
    // while Formatted is the last enumerator.
    cell.value.kind = CellValue::Kind(std::min<quint8>(kind, quint8(CellValue::Kind::Formatted)));
    return in;
}

QDataStream &operator<<(QDataStream &out, const SheetRow &row) {
    return out << qint32(row.row) << row.cells;
}
QDataStream &operator>>(QDataStream &in, SheetRow &row) {
    qint32 number = 0;
    in >> number >> row.cells;
    row.row = number;
    return in;
}

QDataStream &operator<<(QDataStream &out, const Worksheet &sheet) {
    return out << qint32(sheet.last_row) << qint32(sheet.last_column) << sheet.rows;
}
QDataStream &operator>>(QDataStream &in, Worksheet &sheet) {
    qint32 last_row = 0;
    qint32 last_column = 0;
    in >> last_row >> last_column >> sheet.rows;
    sheet.last_row = last_row;
    sheet.last_column = last_column;
    return in;
}

QDataStream &operator<<(QDataStream &out, const EInvoiceFile &file) {
    return out << file.xml << file.invoice;
}
QDataStream &operator>>(QDataStream &in, EInvoiceFile &file) {
    return in >> file.xml >> file.invoice;
}

namespace {

// These values are part of the byte format. They run without gaps from 1, which the range check in
// deserialised() relies on, and 0 stays free to mean that no kind was read.
constexpr quint8 kPdf = 1;
constexpr quint8 kWord = 2;
constexpr quint8 kExcel = 3;
constexpr quint8 kEInvoice = 4;

}  // namespace

QByteArray serialised(const FileContent &content) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    if (const auto *pages = std::get_if<PdfPages>(&content)) {
        out << kPdf << pages->texts << pages->notes;
    } else if (const auto *document = std::get_if<WordDocument>(&content)) {
        out << kWord << *document;
    } else if (const auto *workbook = std::get_if<Workbook>(&content)) {
        out << kExcel << workbook->sheets;
    } else {
        // The last branch takes whatever the tests above left over, so a further alternative in
        // FileContent needs its own branch before it, or std::get throws.
        out << kEInvoice << std::get<EInvoiceFile>(content);
    }
    return bytes;
}

FileContent deserialised(const QByteArray &bytes, const QString &file) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 kind = 0;
    in >> kind;
    FileContent content;
    if (kind == kPdf) {
        PdfPages pages;
        in >> pages.texts >> pages.notes;
        content = std::move(pages);
    } else if (kind == kWord) {
        WordDocument document;
        in >> document;
        content = std::move(document);
    } else if (kind == kExcel) {
        Workbook workbook;
        in >> workbook.sheets;
        content = std::move(workbook);
    } else if (kind == kEInvoice) {
        // This local hides the parameter `file` inside the branch; the error message below is
        // built outside it and still gets the file name.
        EInvoiceFile file;
        in >> file;
        content = std::move(file);
    }
    // One check after reading covers an unknown kind, data that ends early and bytes left over.
    // Without it a lone kind byte of 7 would pass as a PDF without pages, since `content` starts
    // out as its first alternative.
    if (kind < kPdf || kind > kEInvoice || in.status() != QDataStream::Ok || !in.atEnd()) {
        throw ImportError(unreadable_message(file));
    }
    return content;
}

}  // namespace tarvello::parser
