// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace tarvello::io {

// Writes `data` to `path` through a temporary file beside it that replaces the
// target only when complete, so a crash or a full disk leaves the old file or
// the new one, never half of one. Throws std::runtime_error with a German text.
void write_file_atomically(const QString &path, const QByteArray &data);

// Puts a save file whose bytes are all written in place: its buffer is
// flushed and its bytes synced to the disk before the rename, and its folder
// after it. QSaveFile::commit() alone drops the error of a flush that fails
// for a full disk and renames the short file into place. On any failure the
// target keeps its former bytes (unless only the folder's sync failed, after
// the rename) and std::runtime_error says why in German.
void commit_atomically(QSaveFile &file);

// Syncs the entry list of `folder` to the disk, so that a rename or a new
// file in it survives a power cut. A file system that cannot sync a folder
// counts as synced. Throws std::runtime_error with a German text.
void sync_folder(const QString &folder);

// Syncs a file that another library has put in place, and its folder.
// Throws std::runtime_error with a German text.
void sync_placed_file(const QString &path);

}  // namespace tarvello::io
