// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/shipped_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tarvello {

// Decides by what is on disk at each call: only a real folder counts as found, not a file of that
// name. The compiled-in fallback path is tidied as text and not checked for existence.
QString shipped_data_directory(const QString &program_dir) {
    const QDir dir(program_dir);
    const QString beside = dir.filePath(QStringLiteral("assets"));
    if (QFileInfo(beside).isDir()) {
        return beside;
    }
    return QDir::cleanPath(dir.filePath(QStringLiteral(QUITTORA_DATA_DIR_FROM_BIN)));
}

QString shipped_data_directory() {
    return shipped_data_directory(QCoreApplication::applicationDirPath());
}

}  // namespace tarvello
