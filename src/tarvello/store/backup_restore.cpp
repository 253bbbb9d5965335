// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/backup_restore.h"

#include "tarvello/io/atomic_file.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/store/archive_entry.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/company_settings.h"
#include "tarvello/store/restore_journal.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tarvello {

namespace {

using nlohmann::ordered_json;
using Entry = BackupZipReader::Entry;

// These texts have no placeholder and are thrown as they stand; the ones with a path or size are
// built with arg and go through fail.
const char *const kNotABackup = "Die Datei ist keine gültige Quittora-Datensicherung.";
const char *const kUnsupported = "Das Datensicherungsformat wird nicht unterstützt.";
const char *const kSettingsDamaged = "Die Einstellungsdatei ist beschädigt.";
const char *const kInvalidPath = "Die Datensicherung enthält einen ungültigen Dateipfad.";
const char *const kTooLarge =
    "Die Datensicherung enthält eine Datei, die entpackt unzulässig groß wäre.";
const char *const kWholeTooLarge = "Die Datensicherung wäre entpackt unzulässig groß.";

[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// A relative name that stays below the folder it is put into: not absolute,
// no ".." component, whichever separator it uses.
bool stays_inside(const QString &name) {
    // A backslash separates as well, because on Windows it would lead out of the folder just as a
    // slash does.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        drive.match(name).hasMatch()) {
        return false;
    }
    const QStringList parts = name.split(separators);
    // Whole components are compared, so "Rechnungsarchiv/..\x" is refused while a file named
    // "a..b" passes.
    return !parts.contains(QStringLiteral(".."));
}

ordered_json read_json(const BackupZipReader &zip, const Entry &entry,
                       const RestoreLimits &limits) {
    // The declared size is tested before the entry is read into memory.
    if (entry.size > limits.largest_read) {
        throw std::runtime_error(kTooLarge);
    }
    const QByteArray bytes = zip.read(entry);
    // With exceptions switched off the parser returns a discarded value for broken text, which is
    // turned into a message naming the entry.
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
        // Compared as a double, so 1 and 1.0 are both accepted.
        return version->get<double>() == 1.0;
    }
    bool whole = false;
    // toInt clears `whole` when the text is no whole number, and && makes sure it is read only
    // after the conversion. " 1 " passes after trimming, "1.5" does not.
    return version->is_string() &&
           QString::fromStdString(version->get<std::string>()).trimmed().toInt(&whole) == 1 &&
           whole;
}

void copy_tree(const QString &from, const QString &to) {
    // Done before listing, so that an empty folder is copied too.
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

// Moves a folder, or copies it where a move is impossible (another file system).
void move_into_place(const QString &from, const QString &to) {
    if (!QDir().rename(from, to)) {
        // The source stays behind after a copy; in apply it lies in the temporary folder and goes
        // with it.
        copy_tree(from, to);
    }
}

// Units of 1024 with a German decimal comma: 1536 bytes show as "1,5 kB".
QString shown_size(std::uint64_t bytes) {
    return QLocale(QLocale::German)
        .formattedDataSize(static_cast<qint64>(bytes), 1, QLocale::DataSizeTraditionalFormat);
}

// Refuses before anything is unpacked when a disk the restore writes to
// cannot hold what it unpacks there.
void check_free_space(const QStringList &folders, std::uint64_t needed) {
    QStringList seen;
    for (const QString &folder : folders) {
        const QStorageInfo disk(folder);
        // Folders on the same disk share a root path and are judged once. A folder whose disk
        // cannot be determined is passed over and does not stop the restore.
        if (!disk.isValid() || seen.contains(disk.rootPath())) {
            continue;
        }
        seen << disk.rootPath();
        // An unknown amount comes as -1, which would turn into an enormous number when made
        // unsigned; it counts as 0 instead.
        const auto available =
            static_cast<std::uint64_t>(std::max<qint64>(0, disk.bytesAvailable()));
        if (available < needed) {
            fail(QStringLiteral("Auf dem Datenträger mit „%1“ ist nicht genug Platz: die "
                                "Wiederherstellung braucht dort %2, frei sind %3.")
                     .arg(io::shown_path(folder), shown_size(needed), shown_size(available)));
        }
    }
}

// Removes what was staged unless the restore got as far as its journal.
class StagedPieces {
public:
    // A path that was added but never created is harmless here: it is no folder, and removing a
    // missing file merely fails.
    ~StagedPieces() {
        for (const QString &path : paths_) {
            if (QFileInfo(path).isDir()) {
                QDir(path).removeRecursively();
            } else {
                QFile::remove(path);
            }
        }
    }
    void add(const QString &path) { paths_ << path; }
    // Call this as soon as the journal is written; from then on the staged pieces belong to it and
    // must outlive this object.
    void keep() { paths_.clear(); }

private:
    QStringList paths_;
};

}  // namespace

QString live_archive_folder(const QString &app_data_folder) {
    const QString path = app_data_folder + QLatin1Char('/') + ARCHIVE_FOLDER_NAME;
    const QFileInfo info(path);
    if (!info.isSymLink()) {
        return path;
    }
    // The target of the link is returned, so that a restore swaps the folder it points to and the
    // link itself stays. The canonical path is empty when the target is missing.
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isDir()) {
        fail(QStringLiteral("Das Rechnungsarchiv „%1“ ist eine Verknüpfung auf „%2“, die nicht "
                            "erreichbar ist; darum wird nichts ersetzt.")
                 .arg(io::shown_path(path), io::shown_path(info.symLinkTarget())));
    }
    return target;
}

// Judges the whole zip without unpacking anything to disk; a failed test throws, so an object that
// exists has passed them all and apply can rely on it.
BackupRestore::BackupRestore(const QString &zip_path, const RestoreLimits &limits)
    : limits_(limits), zip_(std::make_unique<BackupZipReader>(zip_path)) {
    const Entry *manifest = zip_->find(BACKUP_MANIFEST);
    const Entry *settings = zip_->find(BACKUP_SETTINGS);
    if (!manifest || !settings) {
        throw std::runtime_error(kNotABackup);
    }
    const ordered_json about = read_json(*zip_, *manifest, limits_);
    // For a manifest that is no object this takes end() and skips the lookup. The tests below keep
    // their order, because `product` may be dereferenced only once it is known to be found.
    const auto product = about.is_object() ? about.find("product") : about.end();
    if (!about.is_object() || product == about.end() || *product != "Quittora" ||
        !is_version_one(about)) {
        throw std::runtime_error(kUnsupported);
    }
    if (!read_json(*zip_, *settings, limits_).is_object()) {
        throw std::runtime_error(kSettingsDamaged);
    }
    // The raw bytes are kept after the test above has shown that they parse to an object; apply
    // parses them again.
    settings_json_ = zip_->read(*settings);

    for (const Entry &entry : zip_->entries()) {
        // Names ending in "/" are folder entries; they are not needed, since apply creates the
        // folder of each file it unpacks.
        if (entry.name.startsWith(BACKUP_ARCHIVE_PREFIX) &&
            !entry.name.endsWith(QLatin1Char('/'))) {
            // The pointers refer to entries held by the reader, so they are valid only as long as
            // `zip_` lives.
            archive_entries_.push_back(&entry);
        } else if (!logo_ && entry.name.startsWith(BACKUP_LOGO_PREFIX + QLatin1Char('.'))) {
            // The first matching entry wins; later ones are ignored.
            logo_ = &entry;
        }
    }
    // Just the entries that apply writes to disk; manifest and settings are read into memory under
    // their own limit.
    std::vector<const Entry *> taken = archive_entries_;
    if (logo_) {
        taken.push_back(logo_);
    }
    for (const Entry *entry : taken) {
        if (!stays_inside(entry->name) || entry->is_link) {
            throw std::runtime_error(kInvalidPath);
        }
    }
    // The whole is judged before anything is unpacked; the reader never
    // unpacks more of an entry than its header declares.
    std::uint64_t unpacked = 0;
    std::uint64_t packed = 0;
    for (const Entry *entry : taken) {
        BackupZipReader::check_readable(*entry);
        unpacked += entry->size;
        packed += entry->compressed_size;
        // Tested after each addition, so the loop stops at the entry that crosses the limit.
        if (unpacked > limits_.largest_total) {
            throw std::runtime_error(kWholeTooLarge);
        }
    }
    // With a largest ratio of 100, 50,000,000 unpacked bytes need at least 500,000 packed ones.
    // Dividing avoids the overflow that multiplying `packed` could bring, and the floor lets small
    // backups through however well they compress.
    if (unpacked > limits_.ratio_floor && unpacked / limits_.largest_ratio > packed) {
        throw std::runtime_error(kWholeTooLarge);
    }
    unpacked_size_ = unpacked;
}

// Works in three stages: unpack into a temporary folder, stage the pieces beside their places,
// then write the journal and swap. A failure in the first two leaves the live archive, logo and
// settings as they were.
void BackupRestore::apply(const QString &app_data_folder, QSettings &settings,
                          const Progress &progress) const {
    const QString app = ensure_folder(app_data_folder);
    // Held until the function returns, through the undo as well. recover_interrupted_restore takes
    // the same lock and gives up when it cannot get it, so the two never work on the folder
    // together.
    const DataSafetyLock lock(app);
    const QString live = live_archive_folder(app);
    const QString assets = app + QStringLiteral("/BackupAssets");
    // Unpacked once into the temporary folder, copied once more where that is another disk.
    const std::uint64_t margin = 1 << 20;
    // The parent of the archive is asked, because the staged copy is created there and the archive
    // itself may not exist yet. When the archive is a link, that can be another disk than the data
    // folder's.
    check_free_space({QDir::tempPath(), QFileInfo(live).absolutePath(), app},
                     unpacked_size_ + margin);

    const QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/quittora_restore_XXXXXX"));
    if (!temp.isValid()) {
        fail(QStringLiteral("Der temporäre Ordner konnte nicht angelegt werden: %1")
                 .arg(io::german_temporary_folder_error(QDir::tempPath(), temp.errorString())));
    }
    mark_temporary_folder(temp.path());
    std::uint64_t done = 0;
    const auto written = [&](std::uint64_t bytes) {
        done += bytes;
        if (progress) {
            // The added 1 prevents a division by zero for an empty backup and keeps the value
            // below 1 while the swap is still to come: 999 of 999 bytes give 0.999.
            progress(static_cast<double>(done) / static_cast<double>(unpacked_size_ + 1));
        }
    };

    // Everything is unpacked and read before anything in place changes.
    for (const Entry *entry : archive_entries_) {
        // The entry name still carries its "Rechnungsarchiv/" prefix, so the files collect in a
        // sub-folder of that name.
        const QString target = temp.filePath(entry->name);
        ensure_folder(QFileInfo(target).absolutePath());
        zip_->extract(*entry, target, written);
    }
    // Finds the unpacked files only as long as ARCHIVE_FOLDER_NAME equals BACKUP_ARCHIVE_PREFIX
    // without its slash.
    const QString unpacked_archive = temp.filePath(ARCHIVE_FOLDER_NAME);
    QFile::remove(unpacked_archive + QStringLiteral("/.keep"));
    const QString unpacked_logo = temp.filePath(QStringLiteral("logo"));
    if (logo_) {
        zip_->extract(*logo_, unpacked_logo, written);
    }

    // The new archive and logo wait beside their places ...
    StagedPieces staged;
    RestoreJournal journal;
    journal.archive = live;
    journal.staged_archive = hidden_beside(live, "neu");
    // Registered before the folder is created, so that a copy breaking off halfway is removed too.
    staged.add(journal.staged_archive);
    if (QFileInfo(unpacked_archive).isDir()) {
        move_into_place(unpacked_archive, journal.staged_archive);
    } else {
        // A backup without archive entries still restores an archive, an empty one.
        ensure_folder(journal.staged_archive);
    }
    // The staged folder has to be on disk under its name before the journal refers to it.
    io::sync_folder(QFileInfo(live).absolutePath());
    // An empty name records that there was no archive to move aside.
    journal.former_archive = QFileInfo::exists(live) ? hidden_beside(live, "alt") : QString();
    if (logo_) {
        // "assets/logo.png" from the zip becomes BackupAssets/logo.png.
        journal.logo = ensure_folder(assets) + QLatin1Char('/') + QFileInfo(logo_->name).fileName();
        journal.staged_logo = hidden_beside(journal.logo, "neu");
        staged.add(journal.staged_logo);
        copy_file_keeping_times(unpacked_logo, journal.staged_logo);
        journal.former_logo =
            QFileInfo::exists(journal.logo) ? hidden_beside(journal.logo, "alt") : QString();
    }
    ordered_json restored = ordered_json::parse(settings_json_.toStdString());
    // The path in the backup belongs to the place where it was made, so the new one replaces it.
    // Without a logo `journal.logo` is empty, which clears the setting.
    restored[company_keys::LOGO_PATH.toStdString()] = journal.logo.toStdString();
    journal.settings = QByteArray::fromStdString(restored.dump());

    // ... the journal says so, and then they take their places.
    write_restore_journal(app, journal);
    // Comes after the journal on purpose. If writing it throws, the staged pieces are still
    // removed; once it is written, deleting them would make it impossible to finish.
    staged.keep();
    try {
        finish_restore(journal, settings);
    } catch (const std::exception &) {
        // The next start tries again what cannot be undone now.
        undo_restore(journal);
        // Reached only when the undo succeeded. If it throws, its error leaves instead of the
        // first one and the journal stays for recover_interrupted_restore.
        discard_restore_leftovers(app, journal, false);
        throw;
    }
    discard_restore_leftovers(app, journal, true);
}

// Meant to run at program start, before the archive is used. Returns the text to show the user, or
// nothing when there is nothing to tell.
std::optional<QString> recover_interrupted_restore(const QString &app_data_folder,
                                                   QSettings &settings) {
    const QDir app(app_data_folder);
    if (!app.exists()) {
        return std::nullopt;
    }
    // An optional lets a failed lock be caught here while a successful one lasts until the
    // function returns.
    std::optional<DataSafetyLock> lock;
    try {
        lock.emplace(app_data_folder);
    } catch (const std::exception &) {
        return std::nullopt;  // another copy is at work; it cleans up after itself
    }
    // Needs the lock: without it these calls could delete the files of a restore or backup still
    // running in another copy.
    remove_left_over_temporary_folders();
    BackupUnderWay::remove_left_over(app_data_folder);
    std::optional<QString> told;
    std::optional<RestoreJournal> journal;
    try {
        journal = read_restore_journal(app_data_folder);
    } catch (const std::exception &unreadable) {
        // Returning here skips the clean-up below, so staged and former pieces stay on disk while
        // it is unclear how far the restore got.
        return QStringLiteral(
                   "Eine Wiederherstellung der Datensicherung wurde unterbrochen; "
                   "ihre Aufzeichnung ist beschädigt. Bitte prüfe das Rechnungsarchiv "
                   "und stelle die Datensicherung erneut wieder her.\n\nDetails: %1")
            .arg(QString::fromUtf8(unreadable.what()));
    }
    if (journal) {
        try {
            // The earlier run may have stopped at any step, so finish_restore has to cope with
            // pieces that are already in place.
            finish_restore(*journal, settings);
            discard_restore_leftovers(app_data_folder, *journal, true);
            told = QStringLiteral(
                "Die zuletzt begonnene Wiederherstellung der Datensicherung war unterbrochen "
                "worden. Sie wurde jetzt abgeschlossen: Rechnungsarchiv, Logo und Einstellungen "
                "stammen alle aus der Datensicherung.");
        } catch (const std::exception &unfinished) {
            try {
                // Going back is the second choice, tried only when finishing failed; either way
                // archive, logo and settings end up from the same state.
                undo_restore(*journal);
                discard_restore_leftovers(app_data_folder, *journal, false);
                told = QStringLiteral(
                           "Die zuletzt begonnene Wiederherstellung der Datensicherung war "
                           "unterbrochen worden und konnte nicht abgeschlossen werden. Sie wurde "
                           "rückgängig gemacht: Rechnungsarchiv, Logo und Einstellungen sind wie "
                           "vor der Wiederherstellung.\n\nDetails: %1")
                           .arg(QString::fromUtf8(unfinished.what()));
            } catch (const std::exception &stuck) {
                // Leaves without the clean-up below, because the next attempt still needs the
                // pieces the journal names.
                return QStringLiteral(
                           "Die zuletzt begonnene Wiederherstellung der Datensicherung war "
                           "unterbrochen worden und konnte weder abgeschlossen noch rückgängig "
                           "gemacht werden. Beim nächsten Start wird es erneut versucht.\n\n"
                           "Details: %1")
                    .arg(QString::fromUtf8(stuck.what()));
            }
        }
    }
    // Staged pieces that never got a journal, and an archive an older version moved aside.
    QString live;
    try {
        live = live_archive_folder(app_data_folder);
    } catch (const std::exception &) {
        // With the archive's link unreachable there is no telling where its staged folders lie, so
        // the clean-up is skipped but an outcome from above is still reported.
        return told;
    }
    const QFileInfo place(live);
    // From here on no journal needs the staged folders: there was none, or it was finished or
    // undone. The pattern is ".Rechnungsarchiv-neu-*", or uses the target's name when the archive
    // is a link; the leading dot makes QDir::Hidden necessary.
    const QFileInfoList staged_archives = place.absoluteDir().entryInfoList(
        {QStringLiteral(".") + place.fileName() + QStringLiteral("-neu-*")},
        QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &staged : staged_archives) {
        QDir(staged.absoluteFilePath()).removeRecursively();
    }
    const QDir assets(app_data_folder + QStringLiteral("/BackupAssets"));
    // The logo's extension varies, so the pattern leaves the name open. A missing BackupAssets
    // folder gives an empty list.
    for (const QString &staged :
         assets.entryList({QStringLiteral(".*-neu-*")}, QDir::Files | QDir::Hidden)) {
        QFile::remove(assets.filePath(staged));
    }
    // Only a missing archive is replaced; an existing one is never overwritten by a former one.
    if (!place.exists()) {
        const QFileInfoList former = place.absoluteDir().entryInfoList(
            {QStringLiteral(".") + place.fileName() + QStringLiteral("-alt-*")},
            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Time);
        if (!former.isEmpty()) {
            // QDir::Time sorts the newest first, so the most recently changed former archive
            // returns to its place and older ones stay where they are.
            QDir().rename(former.first().absoluteFilePath(), live);
        }
    }
    return told;
}

}  // namespace tarvello
