// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/io/backup_zip_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSettings;

namespace tarvello {

// How much a backup may unpack to before it counts as hostile. A single plain
// image (a logo) may pack a thousand times tighter, so the whole is judged.
struct RestoreLimits {
    // The most all unpacked entries together may hold.
    std::uint64_t largest_total = 4ULL << 30;
    // Beyond `ratio_floor` unpacked bytes in all, the whole may not unpack to
    // more than this many times the bytes it is packed in.
    std::uint64_t largest_ratio = 100;
    std::uint64_t ratio_floor = 256ULL << 20;
    // The manifest and the settings are read into memory.
    std::uint64_t largest_read = 64ULL << 20;
};

// A backup zip that passed every check. Opening it reads and checks it
// completely and changes nothing; apply() then puts it in place.
class BackupRestore {
public:
    // Progress of apply() from 0 to 1.
    using Progress = std::function<void(double)>;

    // Throws std::runtime_error with the German message of the first check
    // that fails.
    explicit BackupRestore(const QString &zip_path, const RestoreLimits &limits = {});

    // Replaces the archive below `app_data_folder` and writes the backup's
    // settings into `settings`, with the logo copied to "BackupAssets". Either
    // all of it happens or, on a failure, archive, logo and settings are left
    // exactly as they were; the failure is thrown on. An archive folder that is
    // a link keeps it: the restore takes place in the link's target. A journal
    // beside the archive lets the next start finish a restore cut short.
    void apply(const QString &app_data_folder, QSettings &settings,
               const Progress &progress = {}) const;

private:
    RestoreLimits limits_;
    std::unique_ptr<BackupZipReader> zip_;
    QByteArray settings_json_;
    std::vector<const BackupZipReader::Entry *> archive_entries_;
    const BackupZipReader::Entry *logo_ = nullptr;
    std::uint64_t unpacked_size_ = 0;
};

// What an interrupted restore or backup left below `app_data_folder`, dealt
// with at start: a restore under way is finished, or undone when it cannot be
// finished, and its staged and temporary folders are removed. Returns the one
// German message that tells what happened, or none when there was nothing to
// tell. Does nothing while another running copy holds the data-safety lock.
std::optional<QString> recover_interrupted_restore(const QString &app_data_folder,
                                                   QSettings &settings);

// The live archive folder below `app_data_folder`: the folder itself, or the
// target of a link in its place. Throws std::runtime_error with a German text
// for a link whose target is no reachable folder.
QString live_archive_folder(const QString &app_data_folder);

}  // namespace tarvello
