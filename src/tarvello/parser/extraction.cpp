// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/extraction.h"

#include "tarvello/parser/pdf_reader.h"

namespace tarvello::parser {

namespace {

// The text from the last point of the file name on, unless that point opens
// or ends the name (".pdf" alone and "rechnung." have no extension).
QString extension_of(const QString &path) {
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == name.size() - 1) {
        return {};
    }
    return name.mid(point).toCaseFolded();
}

}  // namespace

Extraction extract_invoice(const QString &path) {
    const QString extension = extension_of(path);
    if (extension == QLatin1String(".pdf")) {
        return extract_pdf(path);
    }
    if (extension == QLatin1String(".docx") || extension == QLatin1String(".xlsx")) {
        throw ImportError(
            "Der Import von Word- und Excel-Dateien ist in dieser Version noch "
            "nicht verfügbar.");
    }
    throw ImportError("Unterstützt werden PDF-, DOCX- und XLSX-Dateien.");
}

}  // namespace tarvello::parser
