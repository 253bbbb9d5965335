// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/pdf_reader.h"

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/input_file.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>

namespace tarvello::parser {

namespace {

// Poppler writes its complaints about damaged files to stderr; the user gets
// our own message instead.
void keep_poppler_quiet() {
    static const bool silenced = [] {
        poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
        return true;
    }();
    (void)silenced;
}

std::string unreadable(const QString &name) {
    return "Die Datei " + quoted_name(name) + " ist keine lesbare PDF-Datei oder ist beschädigt.";
}

QString page_text(const poppler::page &page) {
    const poppler::ustring text = page.text(poppler::rectf(), poppler::page::physical_layout);
    QString result = QString::fromUtf16(reinterpret_cast<const char16_t *>(text.data()),
                                        static_cast<qsizetype>(text.size()));
    // The layout text closes every page with a form feed; pages are joined by
    // a line feed instead.
    if (result.endsWith(QLatin1Char('\f'))) {
        result.chop(1);
    }
    return result;
}

QStringList document_pages(poppler::document *loaded, const QString &name,
                           const PageProgress &progress, int part, int parts) {
    const std::unique_ptr<poppler::document> document(loaded);
    if (!document) {
        throw ImportError(unreadable(name));
    }
    if (document->is_locked()) {
        throw ImportError("Die PDF-Datei " + quoted_name(name) +
                          " ist kennwortgeschützt und kann nicht gelesen werden.");
    }
    QStringList pages;
    const int count = document->pages();
    const int first = int(qint64(count) * part / parts);
    const int end = int(qint64(count) * (part + 1) / parts);
    if (progress) {
        progress(0, end - first);
    }
    for (int index = first; index < end; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        pages.append(page ? page_text(*page) : QString());
        if (progress) {
            progress(index + 1 - first, end - first);
        }
    }
    return pages;
}

}  // namespace

QString pdf_text(const QByteArray &data, const QString &name) {
    keep_poppler_quiet();
    if (data.isEmpty() || data.size() > std::numeric_limits<int>::max()) {
        throw ImportError(unreadable(name));
    }
    return document_pages(poppler::document::load_from_raw_data(data.constData(),
                                                                static_cast<int>(data.size())),
                          name, {}, 0, 1)
        .join(QLatin1Char('\n'));
}

QStringList pdf_file_pages(const QByteArray &path, const PageProgress &progress, int part,
                           int parts) {
    keep_poppler_quiet();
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
    return document_pages(poppler::document::load_from_file(path.toStdString()), file.name(),
                          progress, part, parts);
}

QString pdf_file_text(const QByteArray &path, const PageProgress &progress) {
    return pdf_file_pages(path, progress, 0, 1).join(QLatin1Char('\n'));
}

}  // namespace tarvello::parser
