// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/worker_process.h"

#include "tarvello/io/session_spawn.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/reader_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

namespace tarvello::parser {

namespace {

// Above the descriptors the process gets, so that the moves to 0 and 3 clear
// the close-on-exec flag.
int moved_up(int descriptor) {
    // The kernel picks the lowest free number from 10 up. On failure this is -1, and the old
    // descriptor is closed all the same, so the caller owns only what is returned.
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 10);
    ::close(descriptor);
    return moved;
}

// Setting the descriptor to -1 makes a second call do nothing, so the destructor can follow
// end_input() or ended() without closing a number that has since been reused.
void close_quietly(int &descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        descriptor = -1;
    }
}

}  // namespace

WorkerProcess::WorkerProcess(const QByteArray &program, const QList<QByteArray> &arguments,
                             bool with_input) {
    int reply_ends[2] = {-1, -1};
    int input_ends[2] = {-1, -1};
    bool ready = ::pipe2(reply_ends, O_CLOEXEC) == 0;
    // A socket, so that writing to a process that died raises no SIGPIPE.
    if (ready && with_input) {
        ready = ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input_ends) == 0;
    }
    int child_reply = -1;
    int child_input = -1;
    if (ready) {
        reply_ = moved_up(reply_ends[0]);
        child_reply = moved_up(reply_ends[1]);
        if (with_input) {
            input_ = moved_up(input_ends[0]);
            child_input = moved_up(input_ends[1]);
            ::fcntl(input_, F_SETFL, O_NONBLOCK);
        }
    }
    const std::vector<io::ChildDescriptor> descriptors = {
        child_input >= 0 ? io::ChildDescriptor::passed(child_input, 0)
                         : io::ChildDescriptor::null(0, O_RDONLY),
        io::ChildDescriptor::null(1, O_WRONLY),
        io::ChildDescriptor::null(2, O_WRONLY),
        io::ChildDescriptor::passed(child_reply, kReplyDescriptor),
    };
    // The order matters: the program is spawned only once each descriptor it needs is valid, and
    // pid_ is set inside the condition.
    const bool started = ready && child_reply >= 0 && reply_ >= 0 &&
                         (!with_input || (input_ >= 0 && child_input >= 0)) &&
                         (pid_ = io::spawn_in_own_session(program, arguments, descriptors)) > 0;
    // The child's ends must not stay open here: while this process held a write end of the reply
    // pipe, reading reply_ would never come to its end.
    close_quietly(child_reply);
    close_quietly(child_input);
    if (!started) {
        // A constructor that throws gets no destructor call, so its members are closed by hand.
        pid_ = -1;
        close_quietly(reply_);
        close_quietly(input_);
        throw ImportError(
            "Das Lesemodul „quittora-reader“ konnte nicht gestartet werden. Bitte "
            "installieren Sie Quittora neu.");
    }
    // The process has not been reaped yet, so its pid cannot have passed to another one.
    pidfd_ = int(::syscall(SYS_pidfd_open, pid_, 0));
}

WorkerProcess::~WorkerProcess() {
    close_quietly(reply_);
    close_quietly(input_);
    // Once status_ is set the process has been reaped and its pid may belong to a stranger, which
    // must not be killed.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    close_quietly(pidfd_);
}

void WorkerProcess::end_input() { close_quietly(input_); }

std::optional<int> WorkerProcess::ended() {
    // The first status is kept, since a process can be reaped only once.
    if (!status_) {
        int status = 0;
        pid_t reaped = 0;
        do {
            reaped = ::waitpid(pid_, &status, WNOHANG);
        } while (reaped < 0 && errno == EINTR);
        // With WNOHANG, waitpid gives 0 while the process runs, which leaves status_ empty. After
        // the reaping exit_signal() gives -1.
        if (reaped == pid_) {
            status_ = status;
            close_quietly(pidfd_);
        }
    }
    return status_;
}

namespace {

std::mutex dumpable_mutex;
int readers_running = 0;
int dumpable_before = 1;

}  // namespace

UntraceableWhileReading::UntraceableWhileReading() {
    const std::lock_guard<std::mutex> lock(dumpable_mutex);
    // Only the first of several overlapping guards saves the setting; a second would save the 0
    // set here. With two, the count goes 0, 1, 2, 1, 0 and the old value returns at the last step.
    if (readers_running++ == 0) {
        dumpable_before = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    }
}

UntraceableWhileReading::~UntraceableWhileReading() {
    const std::lock_guard<std::mutex> lock(dumpable_mutex);
    if (--readers_running == 0 && dumpable_before > 0) {
        ::prctl(PR_SET_DUMPABLE, dumpable_before, 0, 0, 0);
    }
}

}  // namespace tarvello::parser
