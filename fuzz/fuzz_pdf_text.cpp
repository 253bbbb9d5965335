// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file bytes given to the PDF reader must give a text or its German error.
#include "reader_filter.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/pdf_reader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarvello::fuzz::enter_reader_filter();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        (void)tarvello::parser::extract_text(
            tarvello::parser::pdf_text(bytes, QStringLiteral("fuzz.pdf")));
    } catch (const tarvello::parser::ImportError &) {
    }
    return 0;
}
