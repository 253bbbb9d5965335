// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which reader a file goes to, and the reading itself as the worker process
// runs it; the frames in which the worker answers.

#include "tarvello/parser/file_content.h"
#include "tarvello/parser/pdf_reader.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace tarvello::parser {

enum class FileKind : char { Pdf = 'p', Word = 'w', Excel = 'x', Xml = 'm' };

// By the extension of the file name alone (case-folded); none for any other.
std::optional<FileKind> file_kind(const QString &file_name);

// What one reader took out of its part of a file.
struct PartContent {
    FileContent content;
    bool whole = true;  // part 0 holds the whole file, the other parts nothing
};

// Reads the file at `path` (as the file system spells it) with its reader;
// of a PDF only run `part` (from 0) of `parts` runs of pages (pdf_reader.h,
// where `sharing` is told). A PDF with an e-invoice attachment, and one of
// only a few pages, gives all from part 0 and nothing from the other parts.
// Part of tarvello_file_readers, which only the worker process links.
PartContent read_file_content(const QByteArray &path, FileKind kind, const PageProgress &progress,
                              int part = 0, int parts = 1,
                              const std::function<void()> &sharing = {});

// The worker's answer is a series of frames: a kind byte, the payload length
// as eight bytes (little-endian) and the payload.
enum class Frame : char {
    Progress = 'P',    // two 32-bit numbers: done, total
    Shared = 'S',      // from part 0 of a PDF: the other parts may start
    Result = 'R',      // the serialised content
    Error = 'E',       // the German message
    TooComplex = 'C',  // memory ran out
};
inline constexpr qsizetype kFrameHeader = 9;
QByteArray frame(Frame kind, const QByteArray &payload);
// The kind and payload of the frame at `offset` in `bytes` when it is
// complete there (the kind byte unchecked); `offset` moves past it.
std::optional<std::pair<Frame, QByteArray>> next_frame(const QByteArray &bytes, qsizetype &offset);

}  // namespace tarvello::parser
