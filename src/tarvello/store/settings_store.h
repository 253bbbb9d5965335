// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace tarvello {

// Opens the program's settings store (native format). It is opened nowhere
// else, so the window, the backup and the tests always meet the same file.
QSettings open_settings_store();

// Opens the store of the older program version, whose settings a first start
// copies over.
QSettings open_older_settings_store();

// One key to write: a value, or none to remove the key.
struct SettingChange {
    QString key;
    std::optional<QVariant> value;
};

// Why a write to the store at `store_path` cannot succeed now (a folder in its
// place, no permission for the file or its folder, a file that cannot be read
// and would be rewritten from nothing), or none when nothing stands in the way.
std::optional<QString> store_write_obstacle(const QString &store_path);

// Applies `changes` to the store and flushes it, then asks the store afresh
// whether the file took them: a QSettings object keeps its first error for
// good, keeps changes it failed to write as if stored, and takes a file cut
// short by a full disk for written. The file is read back; when the write
// failed, file and keys get back what they had, and std::runtime_error says
// why in German.
void write_settings(QSettings &settings, const std::vector<SettingChange> &changes);

// Why the store file's bytes would not survive the next rewrite (text that is
// not UTF-8 turns into replacement characters, a section line Qt cannot read),
// or none. `status` is what the store reported on reading them.
std::optional<QString> store_file_damage(const QByteArray &bytes, QSettings::Status status);

// Keeps `bytes` in `folder` as "Beschädigte Daten {date and time} {what}.{suffix}"
// and returns that file's path. When a file kept there earlier already holds
// exactly these bytes, that one is returned and nothing new is written. Throws
// std::runtime_error with a German text when the file cannot be written.
QString keep_damaged_data(const QString &folder, const QByteArray &bytes, const QString &what,
                          const QString &suffix);

// Removes the temporary files and kept former files that an interrupted
// write of the store left beside it. It holds the store's lock file meanwhile, so the temporary
// file of another running copy's write is never taken for a stray one.
void remove_stray_store_temporaries(const QString &store_path);

}  // namespace tarvello
