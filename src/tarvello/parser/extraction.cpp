// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/extraction.h"

#include "tarvello/parser/input_file.h"
#include "tarvello/parser/worker_read.h"

#include <QFile>

namespace tarvello::parser {

// Picks a reader from the file's displayed name and hands the reading to worker processes. The
// shorter overloads each fill in one default and end up here, where an empty `program` is replaced
// by reader_program().
Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control,
                                const ReadLimits &limits, const QByteArray &program) {
    // Decided before read_in_workers is called, so a file with another extension ends here.
    const std::optional<FileKind> kind = file_kind(display_name(native_path));
    if (!kind) {
        throw ImportError("Unterstützt werden PDF-, DOCX-, XLSX- und XML-Dateien.");
    }
    return read_in_workers(native_path, *kind, control, limits,
                           program.isEmpty() ? reader_program() : program);
}

Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control) {
    return extract_invoice_file(native_path, control, ReadLimits());
}

Extraction extract_invoice(const QString &path, const ExtractionControl &control) {
    return extract_invoice_file(QFile::encodeName(path), control);
}

// The empty control has neither callback, so this read reports no progress and cannot be
// cancelled.
Extraction extract_invoice(const QString &path) { return extract_invoice(path, {}); }

}  // namespace tarvello::parser
