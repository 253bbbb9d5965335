// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the PDF/A helper does with an imported PDF: any file bytes must give
// the findings, a written working copy or a German refusal, never a crash,
// and the contents are read only up to their bound.
#include "input_file.h"

#include "tarvello/facturx/pdf_source.h"
#include "tarvello/facturx/pdfa_rules.h"

#include <new>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace tarvello::fuzz;
    const QString source = input_file(data, size, QStringLiteral("source.pdf"));
    if (source.isEmpty()) {
        return 0;
    }
    try {
        QPDF pdf;
        tarvello::facturx::open_pdf_source(pdf, source);
        if (tarvello::facturx::pdfa_page_findings(pdf, true, {qint64(16) << 20}).isEmpty()) {
            tarvello::facturx::write_pdf(pdf,
                                         fuzz_folder().filePath(QStringLiteral("sichtbar.pdf")),
                                         tarvello::facturx::PdfCopy::WorkingCopy);
        }
    } catch (const std::bad_alloc &) {
    } catch (const std::runtime_error &) {
    }
    return 0;
}
