// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any XML given as a received e-invoice must give its business terms, schema
// findings and record, or a German refusal; never a crash or another failure.
#include "reader_filter.h"

#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/parser/einvoice_xml.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    tarvello::fuzz::enter_reader_filter();
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        tarvello::parser::EInvoiceFile file{
            QString::fromUtf8(xml),
            tarvello::parser::read_einvoice(xml, QStringLiteral("fuzz.xml"), {})};
        (void)tarvello::parser::einvoice_extraction(file);
    } catch (const tarvello::parser::ImportError &) {
    }
    return 0;
}
