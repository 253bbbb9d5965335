// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/bounded_process.h"

#include "tarvello/io/session_spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tarvello::io {

// Runs a program, collects at most output_limit bytes of its standard output and kills it once the
// deadline has passed. Two stages share that deadline: reading the pipe until it ends, then
// waiting for the process to finish. If the pipe or the process cannot be created, the BoundedRun
// goes back as it was constructed.
BoundedRun run_bounded(const QByteArray &program, const QList<QByteArray> &arguments,
                       std::chrono::steady_clock::time_point deadline, qint64 output_limit) {
    BoundedRun run;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return run;
    }
    // Only standard output reaches the pipe; input and error output go to the null device. The
    // parent closes its own write end right after, or the reads below would never meet the end of
    // the pipe.
    const pid_t pid = spawn_in_own_session(
        program, arguments,
        {ChildDescriptor::null(0, O_RDONLY), ChildDescriptor::passed(ends[1], 1),
         ChildDescriptor::null(2, O_WRONLY)});
    ::close(ends[1]);
    if (pid < 0) {
        ::close(ends[0]);
        return run;
    }
    bool open = true;
    bool timed_out = false;
    while (open) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timed_out = true;
            break;
        }
        pollfd wanted{ends[0], POLLIN, 0};
        // Waits at most a second at a time: with 2500 ms left, 1000, 1000 and 500. A timeout or an
        // interrupted poll returns to the deadline test.
        const int ready = ::poll(&wanted, 1, int(qMin<qint64>(left.count(), 1000)));
        if (ready <= 0) {
            continue;
        }
        char chunk[16 * 1024];
        const ssize_t got = ::read(ends[0], chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            open = false;
            break;
        }
        // Reading goes on past the limit so that the child does not block on a full pipe. With a
        // limit of 20000, a first chunk of 16384 leaves room for 3616; after that nothing more is
        // appended.
        const qint64 room = output_limit - run.output.size();
        run.output.append(chunk, qsizetype(qMin<qint64>(room, got)));
    }
    ::close(ends[0]);
    int status = 0;
    // The negative pid addresses the whole process group of the child, so processes it started
    // within that group end too.
    if (timed_out) {
        ::kill(-pid, SIGKILL);
    }
    // A program that closed its output may still run: the deadline holds until it has ended.
    for (;;) {
        // WNOHANG returns at once, so the loop can test the deadline between tries, about every
        // millisecond.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        if (!timed_out && std::chrono::steady_clock::now() >= deadline) {
            timed_out = true;
            ::kill(-pid, SIGKILL);
        }
        ::usleep(1000);
    }
    // Tested first, because a child killed for the deadline would otherwise be reported as
    // Signalled.
    if (timed_out) {
        run.end = BoundedRun::End::TimedOut;
    } else if (WIFEXITED(status)) {
        run.end = BoundedRun::End::Exited;
        run.exit_code = WEXITSTATUS(status);
    } else {
        run.end = BoundedRun::End::Signalled;
    }
    return run;
}

}  // namespace tarvello::io
