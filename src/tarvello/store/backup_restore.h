// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/io/backup_zip_reader.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSettings;

namespace tarvello {

// How far a backup's entries may inflate before the backup counts as hostile.
struct RestoreLimits {
    std::uint64_t largest_entry = 1ULL << 30;
    // An entry above `ratio_floor` bytes may not inflate beyond this many
    // times its compressed size.
    std::uint64_t largest_ratio = 200;
    std::uint64_t ratio_floor = 1ULL << 20;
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
    // exactly as they were; the failure is thrown on.
    void apply(const QString &app_data_folder, QSettings &settings,
               const Progress &progress = {}) const;

private:
    RestoreLimits limits_;
    std::unique_ptr<BackupZipReader> zip_;
    QByteArray settings_json_;
    std::vector<const BackupZipReader::Entry *> archive_entries_;
    const BackupZipReader::Entry *logo_ = nullptr;
};

// A restore killed between moving the former archive aside and moving the new
// one into place leaves no archive folder. Puts the former archive back then,
// so that no saved invoice seems lost; does nothing while the archive exists.
void recover_interrupted_restore(const QString &app_data_folder);

}  // namespace tarvello
