// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readers take out of an invoice file before any recognition: the
// page texts of a PDF (or of some of its pages), the paragraphs and tables of
// a Word document, the cells of an Excel workbook, the business terms of an
// e-invoice. The worker process sends
// it to the program as bytes.

#include "tarvello/parser/einvoice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace tarvello::parser {

// A Word document: its paragraph text (one line per kept paragraph) and its
// top-level body tables, each row the texts of its cells.
struct WordDocument {
    QString text;
    QList<QList<QStringList>> tables;
};

// An Excel cell's value as stored. Whole numbers and formatted values (dates,
// truth values) keep their text form; floating-point numbers their value.
struct CellValue {
    enum class Kind : quint8 { Absent, Whole, Float, Text, Formatted };
    Kind kind = Kind::Absent;
    QString text;
    double number = 0;
};

struct SheetCell {
    int column = 1;  // 1 for column A
    CellValue value;
};

struct SheetRow {
    int row = 1;
    QList<SheetCell> cells;  // by column, only the cells the sheet stores
};

struct Worksheet {
    int last_row = 1;
    int last_column = 1;
    QList<SheetRow> rows;  // by row number, only rows that store cells

    // The value at a 1-based row and column; absent where nothing is stored.
    CellValue value(int row, int column) const;
};

struct Workbook {
    QList<Worksheet> sheets;  // worksheets in workbook order
};

// An e-invoice's XML as received and its business terms.
struct EInvoiceFile {
    QString xml;
    EInvoice invoice;
};

// The texts of consecutive pages of a PDF, and what the reader tells the
// user about them.
struct PdfPages {
    QStringList texts;
    QStringList notes = {};
};

using FileContent = std::variant<PdfPages, WordDocument, Workbook, EInvoiceFile>;

QByteArray serialised(const FileContent &content);
// Throws ImportError when the bytes are no content written by serialised().
FileContent deserialised(const QByteArray &bytes, const QString &file);

}  // namespace tarvello::parser
