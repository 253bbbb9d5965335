// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The targets whose code under test reads a path get the input as a file in
// a folder of their own.

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace tarvello::fuzz {

inline const QTemporaryDir &fuzz_folder() {
    static const QTemporaryDir folder;
    return folder;
}

// The path of `name` in that folder, holding the input; empty when it could not be written.
inline QString input_file(const uint8_t *data, size_t size, const QString &name) {
    const QString path = fuzz_folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        return {};
    }
    return path;
}

}  // namespace tarvello::fuzz
