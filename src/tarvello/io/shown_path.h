// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello::io {

// A path as a message shows it: in the platform's notation and, when longer
// than `longest` characters, cut in the middle to that length with "…", so
// that its start and its file name stay readable and a box stays on screen.
QString shown_path(const QString &path, qsizetype longest = 120);

}  // namespace tarvello::io
