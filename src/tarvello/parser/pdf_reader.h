// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace tarvello::parser {

// Told (pages read, pages in all) before the first page and after every page;
// it may throw to end the read.
using PageProgress = std::function<void(int done, int total)>;

// The page texts of a PDF held in memory, in document order, joined by one
// line feed; each printed line is one line of text. `name` is only for the
// error text. Throws ImportError for data that is no readable PDF or is
// protected by a password.
QString pdf_text(const QByteArray &data, const QString &name);

// The same for the PDF at `path` (as the file system spells it), read from
// the file as Poppler needs it rather than loaded whole. A file that does not
// start like a PDF, or is over 2 GiB, is refused before anything else is read.
QString pdf_file_text(const QByteArray &path, const PageProgress &progress = {});

// The texts of part `part` (counted from 0) of `parts` runs of pages, so
// that several workers can read one PDF side by side. The other parts are
// started once part 0 has opened the document (it tells `sharing` then,
// before it reads a page), so part 0 takes kHeadStartPages more. A document
// of fewer than kPagesWorthSharing pages is not shared: part 0 reads it all.
struct PdfRun {
    QStringList texts;
    bool whole = false;  // part 0 reads every page, the other parts none
};
inline constexpr int kHeadStartPages = 12;
inline constexpr int kPagesWorthSharing = 40;
PdfRun pdf_file_pages(const QByteArray &path, const PageProgress &progress, int part, int parts,
                      const std::function<void()> &sharing = {});

}  // namespace tarvello::parser
