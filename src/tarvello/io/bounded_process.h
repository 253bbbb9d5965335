// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <chrono>

namespace tarvello::io {

struct BoundedRun {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End end = End::NotStarted;
    int exit_code = -1;  // when Exited
    QByteArray output;   // standard output, up to the bound
};

// Runs `program` (a path) with `arguments` in a session of its own, with an
// empty environment, standard input from /dev/null and standard error
// discarded, and waits for it until `deadline`; then it and everything it
// started are killed. Keeps at most `output_limit` bytes of its output.
BoundedRun run_bounded(const QByteArray &program, const QList<QByteArray> &arguments,
                       std::chrono::steady_clock::time_point deadline,
                       qint64 output_limit = qint64(1) << 20);

}  // namespace tarvello::io
