// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/backup_data.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <string>

namespace tarvello {

namespace {

using nlohmann::ordered_json;

QByteArray dumped(const ordered_json &json) {
    return QByteArray::fromStdString(
        json.dump(2, ' ', false, ordered_json::error_handler_t::replace));
}

// Signed and unsigned numbers take separate paths so that a value above the signed 64-bit range
// survives. A list needs its own case because toString gives an empty text for one with several
// items; "a" and "b" become "a, b". A bool falls to the default and is stored as the text "true"
// or "false".
ordered_json settings_value(const QVariant &value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
            return value.toLongLong();
        case QMetaType::UInt:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
            return value.toULongLong();
        case QMetaType::QStringList:
            return value.toStringList().join(QStringLiteral(", ")).toStdString();
        default:
            return value.toString().toStdString();
    }
}

// The files below `folder` at any depth, folder by folder in name order; links
// are left out, so that nothing outside the archive is backed up through one.
void collect_files(const QDir &folder, const QString &prefix, QStringList &relative) {
    const QFileInfoList found =
        folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden |
                                 QDir::System | QDir::NoSymLinks,
                             QDir::Name | QDir::DirsLast);
    for (const QFileInfo &info : found) {
        const QString name = prefix + info.fileName();
        if (info.isDir()) {
            // The prefix grows with the depth: a file rechnung.json in the sub-folder "ab" is
            // recorded as "ab/rechnung.json", always with "/" as zip names need it.
            collect_files(QDir(info.filePath()), name + QLatin1Char('/'), relative);
        } else if (info.isFile()) {
            relative << name;
        }
    }
}

}  // namespace

QString backup_proposal(const QString &home, const QDateTime &now) {
    // The time is written without colons, which Windows does not allow in file names.
    return QDir(home).filePath(QStringLiteral("Quittora-Datensicherung-") +
                               now.toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                               QStringLiteral(".zip"));
}

QString backup_file_name(const QString &chosen) {
    if (chosen.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        return chosen;
    }
    // Without a slash lastIndexOf gives -1, so the name starts at 0.
    const qsizetype name_start = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts a hidden name, not an extension.
    const bool has_extension = dot > name_start;
    // The dot is searched in the whole path, but one in a folder name lies before `name_start`:
    // "/a.b/daten" has its dot at 2 and its name at 5, and becomes "/a.b/daten.zip". Only the last
    // extension goes: "daten.tar.gz" becomes "daten.tar.zip".
    return (has_extension ? chosen.left(dot) : chosen) + QStringLiteral(".zip");
}

QByteArray settings_json(const QSettings &settings) {
    // Starts as an object so that an empty store gives {} and not null; BackupRestore refuses
    // settings that are no object.
    ordered_json json = ordered_json::object();
    for (const QString &key : settings.allKeys()) {
        json[key.toStdString()] = settings_value(settings.value(key));
    }
    return dumped(json);
}

QByteArray backup_manifest_json(const QDateTime &now) {
    ordered_json json = ordered_json::object();
    // BackupRestore compares this text and the version below before it accepts a zip; changing
    // either makes it refuse the new backups.
    json["product"] = "Quittora";
    json["backup_version"] = 1;
    json["created_at"] = now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
    return dumped(json);
}

void write_data_backup(const QString &zip_path, const BackupSources &sources, const QDateTime &now,
                       const io::ZipWriter::Progress &progress) {
    QStringList archive_files;
    // Listed before the ZipWriter exists, so a file it creates below the archive folder cannot
    // enter the list.
    collect_files(QDir(sources.archive_folder), QString(), archive_files);

    io::ZipWriter zip(zip_path);
    zip.add_bytes(BACKUP_MANIFEST, backup_manifest_json(now), now);
    zip.add_bytes(BACKUP_SETTINGS, sources.settings_json, now);
    // Gives an empty archive an entry too, so its folder comes into being on restore, where this
    // file is removed again.
    zip.add_bytes(BACKUP_ARCHIVE_PREFIX + QStringLiteral(".keep"), QByteArray(), now);
    const QDir archive(sources.archive_folder);
    for (const QString &relative : archive_files) {
        zip.add_file(BACKUP_ARCHIVE_PREFIX + relative, archive.filePath(relative));
    }
    const QFileInfo logo(sources.logo_path);
    if (!sources.logo_path.isEmpty() && logo.isFile()) {
        const QString suffix = logo.suffix().toLower();
        // "Firma.PNG" is stored as "assets/logo.png"; the name it had goes into an entry of its
        // own.
        zip.add_file(
            BACKUP_LOGO_PREFIX + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix),
            logo.filePath());
        zip.add_bytes(BACKUP_LOGO_NAME, logo.fileName().toUtf8(), now);
    }
    zip.close(progress);
}

}  // namespace tarvello
