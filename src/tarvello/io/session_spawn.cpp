// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/session_spawn.h"

#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

// The child runs on a stack the sanitizer does not know.
#if defined(__SANITIZE_ADDRESS__)
#define QUITTORA_NO_SANITIZE __attribute__((no_sanitize_address))
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUITTORA_NO_SANITIZE __attribute__((no_sanitize("address")))
#endif
#endif
#ifndef QUITTORA_NO_SANITIZE
#define QUITTORA_NO_SANITIZE
#endif

namespace tarvello::io {

namespace {

// What the child needs, in memory it shares with the parent until its exec.
struct Start {
    const char *program;
    char *const *argv;
    const std::vector<ChildDescriptor> *descriptors;
    pid_t parent;
    sigset_t mask;  // the parent's, for the program
    int error = 0;  // why the exec failed, set by the child
};

QUITTORA_NO_SANITIZE bool set_up(const ChildDescriptor &descriptor) {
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

// Between clone and exec: only system calls, and no memory written but `start`.
QUITTORA_NO_SANITIZE int become(void *argument) {
    Start &start = *static_cast<Start *>(argument);
    ::setsid();
    // A parent that died before this call is not watched: then leave at once.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != start.parent) {
        start.error = ESRCH;
        ::_exit(127);
    }
    bool ready = true;
    for (const ChildDescriptor &descriptor : *start.descriptors) {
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
    ::pthread_sigmask(SIG_SETMASK, &start.mask, nullptr);
    if (ready) {
        char *no_environment[] = {nullptr};
        ::execve(start.program, start.argv, no_environment);
    }
    start.error = errno != 0 ? errno : EBADF;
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
    // Like posix_spawn, which cannot set the parent-death signal: the child
    // shares our memory and we wait until its exec, so that starting a reader
    // from a large window copies nothing.
    constexpr size_t kStackSize = 64 * 1024;
    void *stack = ::mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (stack == MAP_FAILED) {
        return -1;
    }
    Start start{program.constData(), argv.data(), &descriptors, ::getpid(), {}, 0};
    // No signal handler of ours may run in the child before its exec.
    sigset_t all;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &start.mask);
    const pid_t pid = ::clone(become, static_cast<char *>(stack) + kStackSize,
                              CLONE_VM | CLONE_VFORK | SIGCHLD, &start);
    ::pthread_sigmask(SIG_SETMASK, &start.mask, nullptr);
    ::munmap(stack, kStackSize);
    if (pid < 0) {
        return -1;
    }
    if (start.error != 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

}  // namespace tarvello::io
