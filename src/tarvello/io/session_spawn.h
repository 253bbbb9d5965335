// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <fcntl.h>
#include <sys/types.h>

#include <vector>

namespace tarvello::io {

// What the started program finds at one of its descriptors: one of ours, or
// /dev/null opened with `null_flags`.
struct ChildDescriptor {
    int target;
    int source = -1;
    int null_flags = O_RDONLY;

    static ChildDescriptor passed(int source, int target) { return {target, source, 0}; }
    static ChildDescriptor null(int target, int flags) { return {target, -1, flags}; }
};

// Starts `program` (a path) with `arguments` in a session of its own, so that
// it cannot signal the window and a kill of its group reaches all it started,
// with an empty environment and `descriptors` set up in their order. It is
// killed when the thread that started it ends, so that no reader outlives a
// window that died. Its process id, or -1 when it could not be started.
pid_t spawn_in_own_session(const QByteArray &program, const QList<QByteArray> &arguments,
                           const std::vector<ChildDescriptor> &descriptors);

}  // namespace tarvello::io
