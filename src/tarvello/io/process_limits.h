// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The limits a helper process that reads an untrusted file sets on itself.

#include <sys/resource.h>

// The address sanitizer (gcc and clang spell it differently) reserves
// terabytes of shadow memory and checks leaks from a thread of its own.
#if defined(__SANITIZE_ADDRESS__)
#define QUITTORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUITTORA_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QUITTORA_ADDRESS_SANITIZER
#define QUITTORA_ADDRESS_SANITIZER 0
#endif

namespace tarvello::io {

// Closes every descriptor above `last_kept`, limits the address space to
// `memory_bytes` (not under the address sanitizer) and every file written to
// `largest_file` bytes, and turns core dumps off.
void limit_process(unsigned last_kept, rlim_t memory_bytes, rlim_t largest_file);

}  // namespace tarvello::io
