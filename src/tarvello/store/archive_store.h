// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/store/archive_entry.h"

#include <QString>

#include <optional>
#include <vector>

namespace tarvello {

// The folder at `path`, created with its missing parents; throws
// std::runtime_error with a German text when that fails.
QString ensure_folder(const QString &path);

// One readable entry of the archive folder.
struct ListedEntry {
    QString file;  // full path of its entry file
    ArchiveEntry entry;
};

// Every readable entry file directly inside a sub-folder of `archive_folder`,
// newest first by `saved_at` (an entry without it last). Files that cannot be
// read or are no JSON object are left out.
std::vector<ListedEntry> read_archive_listing(const QString &archive_folder);

// Writes the entry file into `entry_folder` in one step: a crash leaves the
// former file or the new one. Returns the hash of the written bytes.
QByteArray write_archive_entry(const QString &entry_folder, const ArchiveEntry &entry);

// The hash of the file's bytes, as write_archive_entry returns it; none when
// the file cannot be read.
std::optional<QByteArray> archive_file_hash(const QString &file);

// Reads one entry file; throws std::runtime_error with a German text.
ArchiveEntry load_archive_entry(const QString &file);

// Copies `source` to `target` byte for byte with its modification and access
// times, replacing `target` in one step. Throws std::runtime_error with a German text.
void copy_file_keeping_times(const QString &source, const QString &target);

}  // namespace tarvello
