// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/running_process.h"

#include <cerrno>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

namespace tarvello::io {

bool process_runs(qint64 pid) {
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
#else
    Q_UNUSED(pid);
    return true;  // no way to tell: nothing is taken for left over
#endif
}

}  // namespace tarvello::io
