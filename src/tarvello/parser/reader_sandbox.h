// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The confinement the reader process enters before it looks at a byte of an
// untrusted file. It must hold even when a parser bug hands the file's author
// the process: no network, no other file, no other process, no new program.

#include <QByteArray>
#include <QString>

#include "tarvello/io/process_limits.h"

#include <sys/resource.h>

#include <initializer_list>

namespace tarvello::parser {

// Which layers the kernel gave; a missing one leaves the others in force.
struct SandboxLayers {
    bool seccomp = false;           // only the system calls a reader needs
    bool landlock_files = false;    // reads the input file only, writes nowhere
    bool landlock_network = false;  // no TCP even by other ways than socket()
    bool landlock_signals = false;  // no signal to any process outside
    bool landlock_sockets = false;  // no abstract unix socket outside

    // The active layers by name, for a test to say which were in force.
    QString names() const;
};

// Confines the calling process for good: an address-space limit of
// `memory_bytes` (none under the address sanitizer), no core dump, no file written, only
// descriptors 0 to 3 and `input` (none when empty) the only file it may open, for reading. Call it
// once, before any untrusted byte is read.
SandboxLayers enter_reader_sandbox(const QByteArray &input, rlim_t memory_bytes);

// How the system-call filter treats a call it does not list.
enum class Refusal {
    Error,   // the call fails with EPERM, as in the reader
    Signal,  // SIGSYS, so that a fuzzer sees a call the readers need and may not make
};

// The reader's system-call filter alone, on the calling thread, with the
// calls `also_allowed` too; false when the kernel refused it.
bool install_reader_filter(std::initializer_list<long> also_allowed, Refusal refusal);

}  // namespace tarvello::parser
