// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvello::io {

// Writes `data` to `path` through a temporary file beside it that replaces the
// target only when complete, so a crash or a full disk leaves the old file or
// the new one, never half of one. Throws std::runtime_error with a German text.
void write_file_atomically(const QString &path, const QByteArray &data);

}  // namespace tarvello::io
