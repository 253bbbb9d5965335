// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file bytes given as the visible PDF of an e-invoice must give the
// e-invoice or a German refusal, never a crash or another kind of failure.
#include "input_file.h"

#include "tarvello/facturx/pdf_embed.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tarvello::fuzz;
    const QString source = input_file(data, size, QStringLiteral("source.pdf"));
    if (source.isEmpty()) {
        return 0;
    }
    try {
        tarvello::facturx::embed_in_pdf(source, "<rsm:CrossIndustryInvoice/>",
                                        fuzz_folder().filePath(QStringLiteral("e-rechnung.pdf")));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
