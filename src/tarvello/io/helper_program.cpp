// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/helper_program.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace tarvello::io {

// Looks for the helper from the real place of the running program, with symbolic links resolved,
// so that starting it through a link finds the same folder; the first candidate that access() lets
// us execute wins, the program's own folder before libexec.
QByteArray installed_helper(const char *name) {
    const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString folder = QFileInfo(running).path();
    const QString program = QString::fromLatin1(name);
    for (const QString &candidate : {folder + QLatin1Char('/') + program,
                                     folder + QStringLiteral("/../libexec/quittora/") + program}) {
        const QByteArray path = QFile::encodeName(candidate);
        if (::access(path.constData(), X_OK) == 0) {
            return path;
        }
    }
    return {};
}

}  // namespace tarvello::io
