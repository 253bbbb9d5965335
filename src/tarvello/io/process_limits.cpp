// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/process_limits.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace tarvello::io {

namespace {

// Lowers limits of the calling process, soft and hard value alike, so that without privileges it
// cannot raise them again.
void set_limit(int resource, rlim_t value) {
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

}  // namespace

void limit_process(unsigned last_kept, rlim_t memory_bytes, rlim_t largest_file) {
    ::syscall(SYS_close_range, last_kept + 1, ~0U, 0);
    // Shadow memory counts as address space, so a sanitizer build could not run under this limit.
    if (!QUITTORA_ADDRESS_SANITIZER) {
        set_limit(RLIMIT_AS, memory_bytes);
    }
    set_limit(RLIMIT_CORE, 0);
    set_limit(RLIMIT_FSIZE, largest_file);
}

}  // namespace tarvello::io
