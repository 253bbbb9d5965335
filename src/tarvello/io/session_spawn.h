// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

#include <spawn.h>
#include <sys/types.h>

namespace tarvello::io {

// Starts `program` (a path) with `arguments` in a session of its own, so that
// it cannot signal the window and a kill of its group reaches all it started,
// with an empty environment and its descriptors set up by `actions`. Its
// process id, or -1 when it could not be started.
pid_t spawn_in_own_session(const QByteArray &program, const QList<QByteArray> &arguments,
                           const posix_spawn_file_actions_t &actions);

}  // namespace tarvello::io
