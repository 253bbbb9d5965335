// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tarvello::io {

// The path of the helper program `name` that comes with Quittora: beside the
// running program, in ../libexec/quittora from it, or where the build put
// it. Empty when there is none that may be run.
QByteArray installed_helper(const char *name);

}  // namespace tarvello::io
