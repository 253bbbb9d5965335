// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/pdf_reader.h"

#include "tarvello/parser/header_fields.h"

#include <QFile>
#include <QFileInfo>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <limits>
#include <memory>

namespace tarvello::parser {

namespace {

std::string quoted(const QString &name) { return "„" + name.toStdString() + "“"; }

// Poppler writes its complaints about damaged files to stderr; the user gets
// our own message instead.
void keep_poppler_quiet() {
    static const bool silenced = [] {
        poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
        return true;
    }();
    (void)silenced;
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

}  // namespace

QString pdf_text(const QByteArray &data, const QString &name) {
    keep_poppler_quiet();
    const std::string unreadable =
        "Die Datei " + quoted(name) + " ist keine lesbare PDF-Datei oder ist beschädigt.";
    if (data.isEmpty() || data.size() > std::numeric_limits<int>::max()) {
        throw ImportError(unreadable);
    }
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(data.constData(), static_cast<int>(data.size())));
    if (!document) {
        throw ImportError(unreadable);
    }
    if (document->is_locked()) {
        throw ImportError("Die PDF-Datei " + quoted(name) +
                          " ist kennwortgeschützt und kann nicht gelesen werden.");
    }
    QStringList pages;
    const int count = document->pages();
    for (int index = 0; index < count; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        pages.append(page ? page_text(*page) : QString());
    }
    return pages.join(QLatin1Char('\n'));
}

Extraction extract_pdf(const QString &path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    QFile file(path);
    // Only regular files: reading a pipe or device could block for ever.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        throw ImportError("Die Datei " + quoted(name) + " konnte nicht geöffnet werden.");
    }
    // Poppler takes at most 2 GiB; refuse a bigger file before reading it into memory.
    if (info.size() > std::numeric_limits<int>::max()) {
        throw ImportError("Die Datei " + quoted(name) + " ist zu groß, um gelesen zu werden.");
    }
    const QByteArray data = file.readAll();
    file.close();
    return extract_text(pdf_text(data, name));
}

}  // namespace tarvello::parser
