// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/extraction.h"

#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/pdf_reader.h"

#include <QFile>

namespace tarvello::parser {

namespace {

// The text from the last point of the file name on, unless that point opens
// or ends the name (".pdf" alone and "rechnung." have no extension).
QString extension_of(const QString &name) {
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == name.size() - 1) {
        return {};
    }
    return name.mid(point).toCaseFolded();
}

// Tells the caller how far the read is and ends it when the caller asks.
PageProgress page_progress(const ExtractionControl &control) {
    return [&control](int done, int total) {
        if (control.cancelled && control.cancelled()) {
            throw ExtractionCancelled("Das Einlesen wurde abgebrochen.");
        }
        if (control.progress) {
            control.progress(done, total);
        }
    };
}

}  // namespace

Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control) {
    const QString extension = extension_of(display_name(native_path));
    if (extension == QLatin1String(".pdf")) {
        return extract_text(pdf_file_text(native_path, page_progress(control)));
    }
    if (extension == QLatin1String(".docx") || extension == QLatin1String(".xlsx")) {
        throw ImportError(
            "Der Import von Word- und Excel-Dateien ist in dieser Version noch "
            "nicht verfügbar.");
    }
    throw ImportError("Unterstützt werden PDF-, DOCX- und XLSX-Dateien.");
}

Extraction extract_invoice(const QString &path, const ExtractionControl &control) {
    return extract_invoice_file(QFile::encodeName(path), control);
}

Extraction extract_invoice(const QString &path) { return extract_invoice(path, {}); }

}  // namespace tarvello::parser
