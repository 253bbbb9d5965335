// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Recognition of Word and Excel invoices: the text recognition of
// extract_text, improved by what the document's structure offers.

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_content.h"

#include <QString>

namespace tarvello::parser {

// A Word invoice: recipient by legal form, the item table, the cells after a
// lone "Pos." line. Throws InvalidAmountError for a unit price in the cells
// after "Pos." that is no decimal number.
Extraction extract_docx(const WordDocument &document);

// An Excel invoice from its invoice sheet: header row and items, the
// template cells. Throws ImportError when no sheet holds an invoice.
Extraction extract_xlsx(const Workbook &workbook);

// A cell value as text: floating-point numbers with two decimals and a comma.
QString _cell_text(const CellValue &value);

// The lines of `text` cleaned, empty ones left out.
QStringList cleaned_lines(const QString &text);

}  // namespace tarvello::parser
