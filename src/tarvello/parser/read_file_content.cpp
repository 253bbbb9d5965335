// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/file_reading.h"

#include "tarvello/parser/docx_reader.h"
#include "tarvello/parser/einvoice_xml.h"
#include "tarvello/parser/input_file.h"
#include "tarvello/parser/pdf_attachment.h"
#include "tarvello/parser/xlsx_reader.h"

namespace tarvello::parser {

// Picks the reader by `kind` and wraps its result in a PartContent. Only PDF pages are divided by
// `part` and `parts`; the Word, Excel and XML branches read the whole file whatever the part, and
// use neither `progress` nor `sharing`.
PartContent read_file_content(const QByteArray &path, FileKind kind, const PageProgress &progress,
                              int part, int parts, const std::function<void()> &sharing) {
    switch (kind) {
        case FileKind::Pdf: {
            // Every part looks for the attachment itself, so all of them take the same branch
            // without having to talk to each other.
            if (const auto attached = pdf_einvoice_attachment(path)) {
                // Only part 0 delivers the embedded invoice; the others return no pages, so it
                // does not appear once per part.
                if (part != 0) {
                    return {PdfPages()};
                }
                try {
                    return {EInvoiceFile{
                        QString::fromUtf8(attached->data),
                        read_einvoice(attached->data, display_name(path), attached->name)}};
                } catch (const OlderEInvoice &) {
                    // The first reader reads every page then; the others send none.
                    return {
                        PdfPages{pdf_file_pages(path, progress, 0, 1).texts,
                                 {QStringLiteral("Die eingebettete Rechnung „") + attached->name +
                                  QStringLiteral("“ hat das ältere Format ZUGFeRD 1.0; die "
                                                 "Daten stammen aus dem Seitentext.")}}};
                }
            }
            // Without an attachment, `run.whole` goes along with the texts to tell that part 0
            // read every page and the other parts none.
            PdfRun run = pdf_file_pages(path, progress, part, parts, sharing);
            return {PdfPages{std::move(run.texts)}, run.whole};
        }
        case FileKind::Word:
            return {read_docx_file(path)};
        case FileKind::Excel:
            return {read_xlsx_file(path)};
        case FileKind::Xml:
            return {read_einvoice_file(path)};
    }
    return {PdfPages()};
}

}  // namespace tarvello::parser
