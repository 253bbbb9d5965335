// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/backup_restore.h"

#include "tarvello/store/archive_entry.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/company_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <utility>

namespace tarvello {

namespace {

using nlohmann::ordered_json;
using Entry = BackupZipReader::Entry;

const char *const kNotABackup = "Die Datei ist keine gültige Quittora-Datensicherung.";
const char *const kUnsupported = "Das Datensicherungsformat wird nicht unterstützt.";
const char *const kSettingsDamaged = "Die Einstellungsdatei ist beschädigt.";
const char *const kInvalidPath = "Die Datensicherung enthält einen ungültigen Dateipfad.";
const char *const kTooLarge =
    "Die Datensicherung enthält eine Datei, die entpackt unzulässig groß wäre.";

[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// A relative name that stays below the folder it is put into: not absolute,
// no ".." component, whichever separator it uses.
bool stays_inside(const QString &name) {
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        drive.match(name).hasMatch()) {
        return false;
    }
    const QStringList parts = name.split(separators);
    return !parts.contains(QStringLiteral(".."));
}

void check_inflated_size(const Entry &entry, const RestoreLimits &limits) {
    const bool far_beyond_compressed = entry.size > limits.ratio_floor &&
                                       entry.size / limits.largest_ratio > entry.compressed_size;
    if (entry.size > limits.largest_entry || far_beyond_compressed) {
        throw std::runtime_error(kTooLarge);
    }
}

ordered_json read_json(const BackupZipReader &zip, const Entry &entry,
                       const RestoreLimits &limits) {
    check_inflated_size(entry, limits);
    const QByteArray bytes = zip.read(entry);
    ordered_json json =
        ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded()) {
        fail(QStringLiteral("„%1“ ist kein gültiges JSON.").arg(entry.name));
    }
    return json;
}

// The number 1 or the text "1"; anything else, a missing value too, is another version.
bool is_version_one(const ordered_json &manifest) {
    const auto version = manifest.find("backup_version");
    if (version == manifest.end()) {
        return false;
    }
    if (version->is_number()) {
        return version->get<double>() == 1.0;
    }
    bool whole = false;
    return version->is_string() &&
           QString::fromStdString(version->get<std::string>()).trimmed().toInt(&whole) == 1 &&
           whole;
}

QVariant setting_of(const ordered_json &value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const long long number = value.get<long long>();
        return number == static_cast<int>(number) ? QVariant(static_cast<int>(number))
                                                  : QVariant(number);
    }
    if (value.is_number_float()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_null()) {
        return QString();
    }
    return QString::fromStdString(
        value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

void copy_tree(const QString &from, const QString &to) {
    ensure_folder(to);
    const QFileInfoList found = QDir(from).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &info : found) {
        const QString target = to + QLatin1Char('/') + info.fileName();
        if (info.isDir()) {
            copy_tree(info.filePath(), target);
        } else {
            copy_file_keeping_times(info.filePath(), target);
        }
    }
}

// Moves a folder or file, or copies a folder where a move is impossible (another file system).
void move_into_place(const QString &from, const QString &to) {
    if (!QDir().rename(from, to)) {
        copy_tree(from, to);
    }
}

void rename_or_fail(const QString &from, const QString &to) {
    if (!QDir().rename(from, to)) {
        fail(QStringLiteral("„%1“ konnte nicht nach „%2“ verschoben werden.")
                 .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)));
    }
}

QString beside_prefix(const QString &name, const char *purpose) {
    return QStringLiteral(".") + name + QLatin1Char('-') + QLatin1String(purpose) +
           QLatin1Char('-');
}

QString unique_beside(const QString &folder, const QString &name, const char *purpose) {
    return folder + QLatin1Char('/') + beside_prefix(name, purpose) +
           QUuid::createUuid().toString(QUuid::Id128);
}

// Steps that are undone in reverse order unless the whole change succeeds.
class Rollback {
public:
    ~Rollback() {
        if (committed_) {
            return;
        }
        for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) {
            (*step)();
        }
    }
    void on_failure(std::function<void()> undo) { undo_.push_back(std::move(undo)); }
    void commit() { committed_ = true; }

private:
    std::vector<std::function<void()>> undo_;
    bool committed_ = false;
};

}  // namespace

BackupRestore::BackupRestore(const QString &zip_path, const RestoreLimits &limits)
    : limits_(limits), zip_(std::make_unique<BackupZipReader>(zip_path)) {
    const Entry *manifest = zip_->find(BACKUP_MANIFEST);
    const Entry *settings = zip_->find(BACKUP_SETTINGS);
    if (!manifest || !settings) {
        throw std::runtime_error(kNotABackup);
    }
    const ordered_json about = read_json(*zip_, *manifest, limits_);
    const auto product = about.is_object() ? about.find("product") : about.end();
    if (!about.is_object() || product == about.end() || *product != "Quittora" ||
        !is_version_one(about)) {
        throw std::runtime_error(kUnsupported);
    }
    if (!read_json(*zip_, *settings, limits_).is_object()) {
        throw std::runtime_error(kSettingsDamaged);
    }
    settings_json_ = zip_->read(*settings);

    for (const Entry &entry : zip_->entries()) {
        if (entry.name.startsWith(BACKUP_ARCHIVE_PREFIX) &&
            !entry.name.endsWith(QLatin1Char('/'))) {
            archive_entries_.push_back(&entry);
        } else if (!logo_ && entry.name.startsWith(BACKUP_LOGO_PREFIX + QLatin1Char('.'))) {
            logo_ = &entry;
        }
    }
    std::vector<const Entry *> taken = archive_entries_;
    if (logo_) {
        taken.push_back(logo_);
    }
    for (const Entry *entry : taken) {
        if (!stays_inside(entry->name) || entry->is_link) {
            throw std::runtime_error(kInvalidPath);
        }
    }
    for (const Entry *entry : taken) {
        check_inflated_size(*entry, limits_);
    }
}

void BackupRestore::apply(const QString &app_data_folder, QSettings &settings,
                          const Progress &progress) const {
    const QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quittora_restore_XXXXXX"));
    if (!temp.isValid()) {
        fail(QStringLiteral("Der temporäre Ordner konnte nicht angelegt werden: %1")
                 .arg(temp.errorString()));
    }
    std::uint64_t total = 1;
    for (const Entry *entry : archive_entries_) {
        total += entry->size;
    }
    total += logo_ ? logo_->size : 0;
    std::uint64_t done = 0;
    const auto written = [&](std::uint64_t bytes) {
        done += bytes;
        if (progress) {
            progress(static_cast<double>(done) / static_cast<double>(total));
        }
    };

    // Everything is unpacked and read before anything in place changes.
    for (const Entry *entry : archive_entries_) {
        const QString target = temp.filePath(entry->name);
        ensure_folder(QFileInfo(target).absolutePath());
        zip_->extract(*entry, target, written);
    }
    const QString unpacked_archive = temp.filePath(ARCHIVE_FOLDER_NAME);
    QFile::remove(unpacked_archive + QStringLiteral("/.keep"));
    const QString logo_name = logo_ ? QFileInfo(logo_->name).fileName() : QString();
    const QString unpacked_logo = temp.filePath(QStringLiteral("logo"));
    if (logo_) {
        zip_->extract(*logo_, unpacked_logo, written);
    }
    const ordered_json restored = ordered_json::parse(settings_json_.toStdString());

    Rollback rollback;
    const QString app = ensure_folder(app_data_folder);
    const QString live = app + QLatin1Char('/') + ARCHIVE_FOLDER_NAME;

    // The new archive and logo wait beside their places ...
    const QString staged = unique_beside(app, ARCHIVE_FOLDER_NAME, "neu");
    rollback.on_failure([staged] { QDir(staged).removeRecursively(); });
    if (QFileInfo(unpacked_archive).isDir()) {
        move_into_place(unpacked_archive, staged);
    } else {
        ensure_folder(staged);
    }
    QString logo_path;
    QString staged_logo;
    if (logo_) {
        const QString assets = ensure_folder(app + QStringLiteral("/BackupAssets"));
        logo_path = assets + QLatin1Char('/') + logo_name;
        staged_logo = unique_beside(assets, logo_name, "neu");
        rollback.on_failure([staged_logo] { QFile::remove(staged_logo); });
        copy_file_keeping_times(unpacked_logo, staged_logo);
    }

    // ... the former ones are moved aside, the new ones take their places ...
    QString former;
    if (QFileInfo::exists(live)) {
        former = unique_beside(app, ARCHIVE_FOLDER_NAME, "alt");
        rename_or_fail(live, former);
        rollback.on_failure([live, former] { QDir().rename(former, live); });
    }
    rename_or_fail(staged, live);
    rollback.on_failure([live, staged] { QDir().rename(live, staged); });
    QString former_logo;
    if (logo_) {
        if (QFileInfo::exists(logo_path)) {
            former_logo = unique_beside(QFileInfo(logo_path).absolutePath(), logo_name, "alt");
            rename_or_fail(logo_path, former_logo);
            rollback.on_failure(
                [logo_path, former_logo] { QDir().rename(former_logo, logo_path); });
        }
        rename_or_fail(staged_logo, logo_path);
        rollback.on_failure([logo_path, staged_logo] { QDir().rename(logo_path, staged_logo); });
    }

    // ... and the settings follow, each former value kept until the store took them all.
    std::vector<std::pair<QString, QVariant>> values;
    bool logo_key_seen = false;
    for (const auto &[key, value] : restored.items()) {
        const QString name = QString::fromStdString(key);
        if (name.isEmpty()) {
            continue;
        }
        const bool is_logo_key = name == company_keys::LOGO_PATH;
        logo_key_seen = logo_key_seen || is_logo_key;
        values.emplace_back(name, is_logo_key ? QVariant(logo_path) : setting_of(value));
    }
    if (!logo_key_seen) {
        values.emplace_back(company_keys::LOGO_PATH, logo_path);
    }
    std::vector<std::pair<QString, std::optional<QVariant>>> previous;
    for (const auto &[key, value] : values) {
        previous.emplace_back(
            key, settings.contains(key) ? std::optional(settings.value(key)) : std::nullopt);
    }
    rollback.on_failure([&settings, previous] {
        for (const auto &[key, value] : previous) {
            if (value) {
                settings.setValue(key, *value);
            } else {
                settings.remove(key);
            }
        }
        settings.sync();
    });
    for (const auto &[key, value] : values) {
        settings.setValue(key, value);
    }
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        fail(QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."));
    }
    rollback.commit();

    // Only now is the former archive given up; what cannot be removed stays hidden.
    if (!former.isEmpty()) {
        QDir(former).removeRecursively();
    }
    if (!former_logo.isEmpty()) {
        QFile::remove(former_logo);
    }
}

void recover_interrupted_restore(const QString &app_data_folder) {
    const QDir app(app_data_folder);
    if (!app.exists() || QFileInfo::exists(app.filePath(ARCHIVE_FOLDER_NAME))) {
        return;
    }
    const QFileInfoList former =
        app.entryInfoList({beside_prefix(ARCHIVE_FOLDER_NAME, "alt") + QLatin1Char('*')},
                          QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
    if (!former.isEmpty()) {
        QDir().rename(former.first().absoluteFilePath(), app.filePath(ARCHIVE_FOLDER_NAME));
    }
}

}  // namespace tarvello
