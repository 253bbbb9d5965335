// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reader process (quittora-reader): it enters its sandbox, reads an
// untrusted file or a part of it, and the first of the readers of a file
// makes the record.
//
//   quittora-reader KIND MEMORY_BYTES PATH PART PARTS
//     reads run PART (from 0) of PARTS equal runs of pages of a PDF (KIND p),
//     or a Word (w), Excel (x) or XML (m) file. Part 0 answers with the
//     record of the file: unless its own part holds the whole file, it says
//     so in a Shared frame, and takes the contents of parts 1 to PARTS - 1,
//     which the program starts then, in this order, in Result frames on
//     descriptor 0. The other parts answer with their content.
//
// Answers are frames (file_reading.h) on descriptor 3.

#include "tarvello/parser/file_content.h"
#include "tarvello/parser/file_reading.h"

#include <QByteArray>

namespace tarvello::parser {

inline constexpr int kReplyDescriptor = 3;

int run_reader_process(int argc, char **argv);

// How part 0 ends: it answers with the record of `own` (its own content) and,
// unless `own` is the whole file, of the other parts' contents from
// descriptor 0; with the error instead where they make no record.
void answer_as_first_part(PartContent own, FileKind kind, int parts, const QByteArray &path);

}  // namespace tarvello::parser
