// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the reader process makes of what the readers took out of a file: the
// finished record, within the bounds that keep the window usable, and the
// record as the bytes it sends to the program.

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_content.h"

#include <QByteArray>
#include <QString>

namespace tarvello::parser {

// More would freeze the window while it fills its table.
inline constexpr qsizetype kMaxItems = 5000;
// Characters of read text; more is no invoice.
inline constexpr qsizetype kMaxTextCharacters = qsizetype(20) << 20;

// Characters of text in `content`.
qsizetype content_characters(const FileContent &content);

// The record of the content of the file `name`. Throws ImportError when the
// text is over the bound, before any recogniser runs.
Extraction recognised(const FileContent &content, const QString &name);

// Throws ImportError when `record` is over a bound.
void check_record_bounds(const Extraction &record, const QString &name);

QByteArray serialised(const Extraction &record);
// Throws ImportError when the bytes are no record written by serialised().
Extraction deserialised_record(const QByteArray &bytes, const QString &name);

}  // namespace tarvello::parser
