// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/pdf_reader.h"

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"

#include <Error.h>
#include <GlobalParams.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <TextOutputDev.h>
#include <goo/GooString.h>

#include <limits>
#include <memory>
#include <string>

namespace tarvello::parser {

namespace {

// Poppler's settings, made once; its complaints about damaged files would go
// to stderr, the user gets our own message instead.
void init_poppler() {
    static const bool ready = [] {
        globalParams = std::make_unique<GlobalParams>();
        setErrorCallback([](ErrorCategory, Goffset, const char *) {});
        return true;
    }();
    (void)ready;
}

std::string unreadable(const QString &name) {
    return "Die Datei " + quoted_name(name) + " ist keine lesbare PDF-Datei oder ist beschädigt.";
}

void append_text(void *stream, const char *text, int length) {
    static_cast<std::string *>(stream)->append(text, std::size_t(length));
}

PdfRun document_pages(std::unique_ptr<PDFDoc> document, const QString &name,
                      const PageProgress &progress, int part, int parts,
                      const std::function<void()> &sharing) {
    if (!document->isOk()) {
        if (document->getErrorCode() == errEncrypted) {
            throw ImportError("Die PDF-Datei " + quoted_name(name) +
                              " ist kennwortgeschützt und kann nicht gelesen werden.");
        }
        throw ImportError(unreadable(name));
    }
    PdfRun run;
    const int count = document->getNumPages();
    // Another reader costs a process start; it pays for many pages only.
    run.whole = parts == 1 || count < kPagesWorthSharing;
    if (!run.whole && part == 0 && sharing) {
        sharing();
    }
    // Part 0 has its head start, the others share the rest evenly.
    const auto boundary = [&](int at) {
        return at == 0 ? 0 : kHeadStartPages + int(qint64(count - kHeadStartPages) * at / parts);
    };
    const int first = run.whole ? 0 : boundary(part);
    const int end = run.whole ? (part == 0 ? count : 0) : boundary(part + 1);
    if (progress) {
        progress(0, end - first);
    }
    // One text device for all pages, as pdftotext has it: the colour spaces it
    // caches (ICC profiles and their transforms) are built once, not per page.
    // Physical layout keeps a label and the value printed beside it on one line.
    std::string text;
    TextOutputDev device(append_text, &text, true, 0, false, false);
    for (int index = first; index < end; ++index) {
        text.clear();
        if (document->getPage(index + 1)) {
            document->displayPage(&device, index + 1, 72, 72, 0, false, true, false);
        }
        // The layout text closes every page with a form feed; pages are joined
        // by a line feed instead.
        if (!text.empty() && text.back() == '\f') {
            text.pop_back();
        }
        run.texts.append(QString::fromStdString(text));
        if (progress) {
            progress(index + 1 - first, end - first);
        }
    }
    return run;
}

}  // namespace

QString pdf_text(const QByteArray &data, const QString &name) {
    init_poppler();
    if (data.isEmpty() || data.size() > std::numeric_limits<int>::max()) {
        throw ImportError(unreadable(name));
    }
    // The document reads `data` in place; it goes before `data` does.
    auto *stream = new MemStream(data.constData(), 0, data.size(), Object(objNull));
    return document_pages(std::make_unique<PDFDoc>(stream), name, {}, 0, 1, {})
        .texts.join(QLatin1Char('\n'));
}

PdfRun pdf_file_pages(const QByteArray &path, const PageProgress &progress, int part, int parts,
                      const std::function<void()> &sharing) {
    init_poppler();
    const InputFile file(path);
    if (file.size() > std::numeric_limits<int>::max()) {
        throw ImportError("Die Datei " + quoted_name(file.name()) +
                          " ist zu groß, um gelesen zu werden.");
    }
    // Poppler looks for the "%PDF-" mark in the first kilobyte; without it the
    // file is no PDF, however big it is.
    if (!file.head(1024).contains("%PDF-")) {
        throw ImportError(unreadable(file.name()));
    }
    return document_pages(std::make_unique<PDFDoc>(std::make_unique<GooString>(path.toStdString())),
                          file.name(), progress, part, parts, sharing);
}

QString pdf_file_text(const QByteArray &path, const PageProgress &progress) {
    return pdf_file_pages(path, progress, 0, 1).texts.join(QLatin1Char('\n'));
}

}  // namespace tarvello::parser
