// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Preloaded into a child of the crash tests: kills the process just before
// its Nth rename of a path below a folder, so that a test can interrupt an
// operation before each of its renames in turn.
//   KILL_AT_RENAME=N KILL_AT_RENAME_UNDER=FOLDER LD_PRELOAD=libkill_at_rename.so child ...
#include <dlfcn.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

int renames_seen = 0;

void count_rename(const char *target) {
    const char *under = getenv("KILL_AT_RENAME_UNDER");
    const char *at = getenv("KILL_AT_RENAME");
    if (!under || !at || !target || strncmp(target, under, strlen(under)) != 0) {
        return;
    }
    if (++renames_seen == atoi(at)) {
        kill(getpid(), SIGKILL);
    }
}

template <typename Function>
Function next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char *from, const char *to) {
    count_rename(to);
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}

extern "C" int renameat(int from_folder, const char *from, int to_folder, const char *to) {
    count_rename(to);
    return next<int (*)(int, const char *, int, const char *)>("renameat")(from_folder, from,
                                                                           to_folder, to);
}

extern "C" int renameat2(int from_folder, const char *from, int to_folder, const char *to,
                         unsigned int flags) {
    count_rename(to);
    return next<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(
        from_folder, from, to_folder, to, flags);
}
