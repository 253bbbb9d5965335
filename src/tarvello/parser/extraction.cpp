// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/extraction.h"

#include "tarvello/parser/einvoice_extraction.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/worker_read.h"

#include <QFile>

namespace tarvello::parser {

namespace {

Extraction recognised(const FileContent &content) {
    if (const auto *pages = std::get_if<PdfPages>(&content)) {
        return extract_text(pages->texts.join(QLatin1Char('\n')));
    }
    if (const auto *document = std::get_if<WordDocument>(&content)) {
        return extract_docx(*document);
    }
    if (const auto *invoice = std::get_if<EInvoice>(&content)) {
        return einvoice_extraction(*invoice);
    }
    return extract_xlsx(std::get<Workbook>(content));
}

}  // namespace

Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control,
                                const ReadLimits &limits) {
    const std::optional<FileKind> kind = file_kind(display_name(native_path));
    if (!kind) {
        throw ImportError("Unterstützt werden PDF-, DOCX-, XLSX- und XML-Dateien.");
    }
    return recognised(read_in_worker(native_path, *kind, control, limits));
}

Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control) {
    return extract_invoice_file(native_path, control, ReadLimits());
}

Extraction extract_invoice(const QString &path, const ExtractionControl &control) {
    return extract_invoice_file(QFile::encodeName(path), control);
}

Extraction extract_invoice(const QString &path) { return extract_invoice(path, {}); }

}  // namespace tarvello::parser
