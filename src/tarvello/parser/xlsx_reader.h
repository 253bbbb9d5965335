// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading an Excel (XLSX) workbook: its worksheets in workbook order with the
// stored values of their cells (a formula's stored result, absent when it
// has none).

#include "tarvello/parser/file_content.h"

#include <QByteArray>
#include <QString>

#include <utility>

namespace tarvello::io {
class ZipReader;
}

namespace tarvello::parser {

// `name` is the file's name for messages. Throws ImportError for a missing
// workbook part, XML that is not well-formed, or cells that cannot be read.
Workbook read_workbook(const io::ZipReader &archive, const QString &name);

// The same for the XLSX file at `path` (as the file system spells it).
Workbook read_xlsx_file(const QByteArray &path);

// Whether an Excel number format shows a date or time.
bool is_date_format(const QString &format_code);

// "C10" to (row 10, column 3); {0, 0} for anything that is no cell address.
std::pair<int, int> cell_address(const QString &address);

}  // namespace tarvello::parser
