// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reader process (quittora-reader): it enters its sandbox and then either
// reads an untrusted file or makes the record of what readers took out of it.
//
//   quittora-reader KIND MEMORY_BYTES PATH PART PARTS
//     reads run PART (from 0) of PARTS equal runs of pages of a PDF (KIND p),
//     or a Word (w) or Excel (x) file, and answers with its content;
//   quittora-reader r MEMORY_BYTES PATH KIND PARTS
//     takes PARTS contents of the file PATH (which it does not open) in
//     Result frames on descriptor 0 and answers with the record.
//
// Answers are frames (file_reading.h) on descriptor 3.

namespace tarvello::parser {

inline constexpr char kRecogniseKind = 'r';
inline constexpr int kReplyDescriptor = 3;

int run_reader_process(int argc, char **argv);

}  // namespace tarvello::parser
