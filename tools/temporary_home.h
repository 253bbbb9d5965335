// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For the developer tools and the benchmarks: HOME and the XDG folders point
// into `home`, so that no run reads or writes the user's settings and data.

#include <QFile>
#include <QTemporaryDir>

namespace tarvello {

inline void use_temporary_home(const QTemporaryDir &home) {
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("HOME", root);
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        qputenv(variable, root);
    }
}

}  // namespace tarvello
