// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file bytes given as the visible PDF of an e-invoice must give the
// e-invoice or a German refusal, never a crash or another kind of failure.
#include "tarvello/facturx/pdf_embed.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("source.pdf"));
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly)) {
        return 0;
    }
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    try {
        tarvello::facturx::embed_in_pdf(source, "<rsm:CrossIndustryInvoice/>",
                                        folder.filePath(QStringLiteral("e-rechnung.pdf")));
    } catch (const std::runtime_error &) {
    }
    return 0;
}
