// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any Excel file must give an extraction or a German error, never a crash.
#include "office_parts.h"
#include "reader_filter.h"
#include "tarvello/io/zip_reader.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/xlsx_reader.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarvello::fuzz::enter_reader_filter();
    const QByteArray archive =
        office_archive(data, size,
                       {"xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml",
                        "xl/sharedStrings.xml", "xl/styles.xml", "_rels/.rels"});
    try {
        const tarvello::io::ZipReader zip(archive, QStringLiteral("fuzz.xlsx"));
        (void)tarvello::parser::extract_xlsx(
            tarvello::parser::read_workbook(zip, QStringLiteral("fuzz.xlsx")));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
