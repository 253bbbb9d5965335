// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/session_spawn.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace tarvello::io {

int moved_up(int descriptor) {
    // Above every descriptor a child is given.
    constexpr int kAboveTargets = 10;
    const int moved = ::fcntl(descriptor, F_DUPFD_CLOEXEC, kAboveTargets);
    ::close(descriptor);
    return moved;
}

namespace {

bool set_up(const ChildDescriptor &descriptor) {
    if (descriptor.source == descriptor.target) {
        return ::fcntl(descriptor.target, F_SETFD, 0) == 0;
    }
    if (descriptor.source >= 0) {
        return ::dup2(descriptor.source, descriptor.target) == descriptor.target;
    }
    const int opened = ::open("/dev/null", descriptor.null_flags);
    if (opened < 0) {
        return false;
    }
    if (opened == descriptor.target) {
        return true;
    }
    const bool moved = ::dup2(opened, descriptor.target) == descriptor.target;
    ::close(opened);
    return moved;
}

// Between fork and exec: only calls that are safe in a child of a process
// with threads. Tells a failure through `report`.
[[noreturn]] void become(const char *program, char *const argv[],
                         const std::vector<ChildDescriptor> &descriptors, pid_t parent, int report,
                         const sigset_t &mask) {
    ::setsid();
    // A parent that died before this call is not watched: then leave at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) {
        ::_exit(127);
    }
    bool ready = true;
    for (const ChildDescriptor &descriptor : descriptors) {
        ready = ready && set_up(descriptor);
    }
    // The window's handlers have no business in the child.
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN &&
            action.sa_handler != SIG_DFL) {
            action.sa_handler = SIG_DFL;
            action.sa_flags = 0;
            ::sigaction(signal, &action, nullptr);
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    if (ready) {
        char *no_environment[] = {nullptr};
        ::execve(program, argv, no_environment);
    }
    const int error = errno;
    [[maybe_unused]] const ssize_t told = ::write(report, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

pid_t spawn_in_own_session(const QByteArray &program, const QList<QByteArray> &arguments,
                           const std::vector<ChildDescriptor> &descriptors) {
    QList<QByteArray> words = {program};
    words += arguments;
    std::vector<char *> argv;
    for (QByteArray &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        return -1;
    }
    report[0] = moved_up(report[0]);
    report[1] = moved_up(report[1]);
    if (report[0] < 0 || report[1] < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return -1;
    }
    // No signal handler of ours may run in the child before its exec.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        become(program.constData(), argv.data(), descriptors, parent, report[1], before);
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::close(report[1]);
    if (pid < 0) {
        ::close(report[0]);
        return -1;
    }
    // The child's exec closes the report; a failure arrives before that.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

}  // namespace tarvello::io
