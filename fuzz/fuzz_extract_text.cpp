// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any text given to the recognisers must give a result, never a crash or hang.
#include "reader_filter.h"
#include "tarvello/parser/header_fields.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarvello::fuzz::enter_reader_filter();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    (void)tarvello::parser::extract_text(text);
    return 0;
}
