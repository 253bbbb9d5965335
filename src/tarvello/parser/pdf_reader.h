// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QByteArray>
#include <QString>

namespace tarvello::parser {

// The page texts of a PDF held in memory, in document order, joined by one
// line feed; each printed line is one line of text. `name` is only for the
// error text. Throws ImportError for data that is no readable PDF or is
// protected by a password.
QString pdf_text(const QByteArray &data, const QString &name);

// Reads the PDF at `path` and recognises its text (extract_text).
Extraction extract_pdf(const QString &path);

}  // namespace tarvello::parser
