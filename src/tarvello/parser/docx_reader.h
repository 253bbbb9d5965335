// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a Word (DOCX) file: its paragraph text and its body tables.

#include "tarvello/parser/file_content.h"

#include <QByteArray>
#include <QString>

namespace tarvello::io {
class ZipReader;
}

namespace tarvello::parser {

// The paragraphs of the main document, the first header and the first
// footer, one line each (a paragraph's own text and that of the paragraphs
// nested in it, run together and trimmed), without lines over 180 characters
// and without repeats; and the tables at the top level of the body. `name` is
// the file's name for messages. Throws ImportError for a part that is not
// well-formed XML.
WordDocument read_word_document(const io::ZipReader &archive, const QString &name);

// The same for the DOCX file at `path` (as the file system spells it).
WordDocument read_docx_file(const QByteArray &path);

// The document's text, one line per paragraph.
QString _extract_docx_text(const QString &path);

}  // namespace tarvello::parser
