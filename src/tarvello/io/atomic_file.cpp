// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/atomic_file.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <stdexcept>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarvello::io {

namespace {

// Puts files in place so that their bytes are synced before their name points at them.
// write_file_atomically fills a QSaveFile and hands it to commit_atomically, which flushes, syncs,
// renames and finally syncs the folder; sync_placed_file does just the syncs for a file already in
// place. Faults come out as std::runtime_error, worded here for files and in sync_folder for
// folders. The syncs are compiled in on Unix only.
[[noreturn]] void fail(const QString &path, const QString &why) {
    throw std::runtime_error(QStringLiteral("„%1“ konnte nicht gespeichert werden: %2")
                                 .arg(io::shown_path(path), why)
                                 .toStdString());
}

#ifdef Q_OS_UNIX
// Errors that only say the file system has no use for a sync.
bool sync_unsupported(int code) { return code == EINVAL || code == ENOTSUP || code == EROFS; }
#endif

}  // namespace

void write_file_atomically(const QString &path, const QByteArray &data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        fail(path, german_file_error(file, FileUse::Writing));
    }
    if (file.write(data) != data.size()) {
        // Taken before cancelWriting(), which sets an error of its own on the file.
        const QString why = german_file_error(file, FileUse::Writing);
        file.cancelWriting();
        fail(path, why);
    }
    commit_atomically(file);
}

void commit_atomically(QSaveFile &file) {
    const QString path = file.fileName();
    // Callers work out the reason before this runs, so cancelling cannot change it. fail() throws,
    // so no later step, above all not the rename, follows a cancel.
    const auto cancel = [&file, &path](const QString &why) {
        file.cancelWriting();
        fail(path, why);
    };
    if (!file.flush()) {
        cancel(german_file_error(file, FileUse::Writing));
    }
#ifdef Q_OS_UNIX
    // fsync sees only what the kernel already has, which is why the flush of Qt's own buffer must
    // come first.
    if (::fsync(file.handle()) != 0 && !sync_unsupported(errno)) {
        cancel(german_system_error(errno));
    }
#endif
    // Catches an error still recorded on the file, such as one from an earlier write by the
    // caller.
    if (file.error() != QFileDevice::NoError) {
        cancel(german_file_error(file, FileUse::Writing));
    }
    if (!file.commit()) {
        fail(path, german_file_error(file, FileUse::Writing));
    }
    // A link is replaced in its target's folder.
    const QString placed = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty when the file cannot be found; the path as given then names the
    // folder.
    sync_folder(QFileInfo(placed.isEmpty() ? path : placed).absolutePath());
}

void sync_placed_file(const QString &path) {
#ifdef Q_OS_UNIX
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (handle >= 0) {
        const bool synced = ::fsync(handle) == 0 || sync_unsupported(errno);
        // Saved before close(), which may overwrite errno; it has meaning only when the sync
        // failed.
        const int code = errno;
        ::close(handle);
        if (!synced) {
            fail(path, german_system_error(code));
        }
    }
#endif
    sync_folder(QFileInfo(path).absolutePath());
}

void sync_folder(const QString &folder) {
#ifdef Q_OS_UNIX
    // O_DIRECTORY makes the open fail for anything that is not a folder.
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (handle < 0) {
        return;  // a folder we may not open: nothing to be done about it
    }
    const bool synced = ::fsync(handle) == 0 || sync_unsupported(errno);
    const int code = errno;
    ::close(handle);
    if (!synced) {
        throw std::runtime_error(
            QStringLiteral("Der Ordner „%1“ konnte nicht sicher auf den Datenträger geschrieben "
                           "werden: %2")
                .arg(io::shown_path(folder), german_system_error(code))
                .toStdString());
    }
#else
    Q_UNUSED(folder);
#endif
}

}  // namespace tarvello::io
