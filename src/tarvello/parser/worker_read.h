// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading an untrusted file in reader processes (quittora-reader) that no
// file can exhaust or freeze and that hold when a file takes one over: the
// whole way from file to record runs in them, under one deadline and one
// memory bound, with no network, no other file and no other process in reach,
// and with a bound on what they may send back.

#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_reading.h"

#include <QByteArray>

#include <chrono>

namespace tarvello::parser {

// Readers of a long PDF, each reading a run of its pages.
inline constexpr int kPdfReaders = 3;

struct ReadLimits {
    qint64 memory_bytes = qint64(1) << 30;  // of each process
    std::chrono::milliseconds time{60000};
    qint64 reply_bytes = qint64(512) << 20;
};

// The record of the file at `path` as reader processes of `program` make it.
// Throws the reader's ImportError, ImportError "„X“ ist zu komplex, um gelesen
// zu werden." when a bound is hit, and ExtractionCancelled when `control`
// ends the read (the processes are killed then).
Extraction read_in_workers(const QByteArray &path, FileKind kind, const ExtractionControl &control,
                           const ReadLimits &limits, const QByteArray &program);

// extract_invoice_file with other bounds than the program's, and with another
// reader program than quittora-reader when `program` is given.
Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control,
                                const ReadLimits &limits, const QByteArray &program = {});

// Where the reader program is: beside the running program, in
// ../libexec/quittora from it, or where the build put it.
QByteArray reader_program();

}  // namespace tarvello::parser
