// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fuzz targets read under the reader process's system-call filter, so
// that a call the readers need and the filter refuses is a finding rather
// than a reader that fails in the field.

#include "tarvello/parser/reader_sandbox.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace tarvello::fuzz {

inline void report_refused_call(int, siginfo_t *info, void *) {
    std::fprintf(stderr, "refused system call %d\n", info->si_syscall);
    std::abort();  // the fuzzer keeps the input
}

// From the first input on: the seed corpus is read before it.
inline void enter_reader_filter() {
    static const bool entered = [] {
        struct sigaction action {};
        action.sa_sigaction = report_refused_call;
        action.sa_flags = SA_SIGINFO;
        ::sigaction(SIGSYS, &action, nullptr);
        // What libFuzzer itself does between inputs: new corpus files,
        // its memory figures, its end.
        return parser::install_reader_filter(
            {SYS_getrusage, SYS_openat, SYS_unlink, SYS_rename, SYS_ftruncate, SYS_getdents64,
             SYS_getppid, SYS_setitimer, SYS_rt_sigtimedwait, SYS_readlink, SYS_uname, SYS_ioctl,
             SYS_mkdir},
            parser::Refusal::Signal);
    }();
    if (!entered) {
        std::abort();
    }
}

}  // namespace tarvello::fuzz
