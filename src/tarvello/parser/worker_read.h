// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading an untrusted file in a worker process (quittora-reader) that no
// file can exhaust or freeze: an address-space limit, a time limit, no
// network, and a bound on what it may send back.

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_content.h"
#include "tarvello/parser/file_reading.h"

#include <QByteArray>

#include <chrono>

namespace tarvello::parser {

struct ReadLimits {
    qint64 memory_bytes = qint64(1) << 30;
    std::chrono::milliseconds time{60000};
    qint64 reply_bytes = qint64(512) << 20;
};

// The worker's reading of `path`. Throws the reader's ImportError,
// ImportError "„X“ ist zu komplex, um gelesen zu werden." when a bound is
// hit, and ExtractionCancelled when `control` ends the read (the worker is
// killed then).
FileContent read_in_worker(const QByteArray &path, FileKind kind, const ExtractionControl &control,
                           const ReadLimits &limits);

// extract_invoice_file with other bounds than the program's.
Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control,
                                const ReadLimits &limits);

// Where the worker program is: beside the running program, in
// ../libexec/quittora from it, or where the build put it.
QByteArray reader_program();

}  // namespace tarvello::parser
