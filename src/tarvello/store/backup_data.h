// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/io/zip_writer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QSettings;

namespace tarvello {

// Names inside a backup zip.
inline const QString BACKUP_MANIFEST = QStringLiteral("backup_manifest.json");
inline const QString BACKUP_SETTINGS = QStringLiteral("settings.json");
inline const QString BACKUP_ARCHIVE_PREFIX = QStringLiteral("Rechnungsarchiv/");
inline const QString BACKUP_LOGO_PREFIX = QStringLiteral("assets/logo");
inline const QString BACKUP_LOGO_NAME = QStringLiteral("logo_original_name.txt");
// The file filter of both backup dialogs.
inline const QString BACKUP_FILTER = QStringLiteral("Quittora-Datensicherung (*.zip)");

// The proposed file in `home`: Quittora-Datensicherung-20240305-140709.zip.
QString backup_proposal(const QString &home, const QDateTime &now);
// The chosen name made to end in ".zip": a name ending in ".zip" in any case is
// kept, another last extension is replaced, a name without one gets ".zip".
QString backup_file_name(const QString &chosen);

// Every key of the store with its full path and value, in the store's order:
// texts as strings, whole numbers as numbers, anything else as its text.
QByteArray settings_json(const QSettings &settings);
QByteArray backup_manifest_json(const QDateTime &now);

// What a backup holds besides its generated entries.
struct BackupSources {
    QByteArray settings_json;
    QString archive_folder;
    QString logo_path;  // empty: no logo
};

// Writes the backup zip: manifest, settings, "Rechnungsarchiv/.keep", every file
// below the archive folder (streamed from disk), the logo and its original
// name. The zip appears under `zip_path` only when complete.
void write_data_backup(const QString &zip_path, const BackupSources &sources, const QDateTime &now,
                       const io::ZipWriter::Progress &progress = {});

}  // namespace tarvello
