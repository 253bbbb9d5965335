// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any Word file must give an extraction or a German error, never a crash.
#include "office_parts.h"
#include "reader_filter.h"
#include "tarvello/io/zip_reader.h"
#include "tarvello/parser/docx_reader.h"
#include "tarvello/parser/office_import.h"

#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarvello::fuzz::enter_reader_filter();
    const QByteArray archive =
        office_archive(data, size, {"word/document.xml", "word/header1.xml", "word/footer1.xml"});
    try {
        const tarvello::io::ZipReader zip(archive, QStringLiteral("fuzz.docx"));
        (void)tarvello::parser::extract_docx(
            tarvello::parser::read_word_document(zip, QStringLiteral("fuzz.docx")));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
