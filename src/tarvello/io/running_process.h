// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

namespace tarvello::io {

// Whether a process with this id still runs on this machine; files named
// after a process that has ended are left over from a crash.
bool process_runs(qint64 pid);

}  // namespace tarvello::io
