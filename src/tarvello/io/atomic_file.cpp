// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/atomic_file.h"

#include "tarvello/io/file_errors.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

namespace tarvello::io {

void write_file_atomically(const QString &path, const QByteArray &data) {
    QSaveFile file(path);
    const auto fail = [&path](const QString &why) {
        throw std::runtime_error(QStringLiteral("„%1“ konnte nicht gespeichert werden: %2")
                                     .arg(QDir::toNativeSeparators(path), why)
                                     .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) {
        fail(german_file_error(file, FileUse::Writing));
    }
    if (file.write(data) != data.size()) {
        const QString why = german_file_error(file, FileUse::Writing);
        file.cancelWriting();
        fail(why);
    }
    if (!file.commit()) {
        fail(german_file_error(file, FileUse::Writing));
    }
}

}  // namespace tarvello::io
