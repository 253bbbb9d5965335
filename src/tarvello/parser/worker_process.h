// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One reader process as the program starts it: in a session of its own, with
// an empty environment, nothing but its reply channel (and its input) open.

#include <QByteArray>
#include <QList>

#include <sys/types.h>

#include <optional>

namespace tarvello::parser {

class WorkerProcess {
public:
    // Starts `program` with `arguments`; descriptor 3 is its reply channel and
    // descriptor 0 the input() channel when `with_input`, /dev/null otherwise.
    // Throws ImportError when the program cannot be started.
    WorkerProcess(const QByteArray &program, const QList<QByteArray> &arguments, bool with_input);
    // Kills the process if it still runs and reaps it.
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess &) = delete;
    WorkerProcess &operator=(const WorkerProcess &) = delete;

    int reply() const { return reply_; }
    // The program's end of the input channel (non-blocking), or -1.
    int input() const { return input_; }
    // Tells the process that no more input comes.
    void end_input();
    // Readable once the process has ended; -1 where the kernel has no
    // process descriptors (then ask ended() from time to time).
    int exit_signal() const { return pidfd_; }
    // The wait status once the process has ended, reaping it; none while it
    // runs.
    std::optional<int> ended();

private:
    pid_t pid_ = -1;
    int reply_ = -1;
    int input_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
};

// While one lives, no process of the same user can trace or read the memory
// of this one: a reader that was taken over cannot reach the window.
class UntraceableWhileReading {
public:
    UntraceableWhileReading();
    ~UntraceableWhileReading();
    UntraceableWhileReading(const UntraceableWhileReading &) = delete;
    UntraceableWhileReading &operator=(const UntraceableWhileReading &) = delete;
};

}  // namespace tarvello::parser
