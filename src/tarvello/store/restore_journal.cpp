// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/restore_journal.h"

#include "tarvello/io/atomic_file.h"
#include "tarvello/io/running_process.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/store/settings_store.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace tarvello {

namespace {

using nlohmann::ordered_json;

// Keeps a restore repeatable after an interruption and clears up what ended processes left behind.
// The journal names, for archive and logo, the final place, the staged new piece and the former
// one, and carries the new settings. Finishing and undoing read from the disk which renames have
// happened, so both can start from any point between them. Discarding then removes the journal and
// the pieces no longer needed. Apart from that, a lock file keeps two processes from working on
// the data at once, and small marker files tell a later start which unfinished zips and temporary
// folders it may delete.
const QString kJournalName = QStringLiteral(".Wiederherstellung.json");
const char *const kFormat = "quittora-restore-journal";

[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// An empty path stands for a piece that does not exist, so it reads as absent.
bool exists(const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); }

void rename_or_fail(const QString &from, const QString &to) {
    if (!QDir().rename(from, to)) {
        fail(QStringLiteral("„%1“ konnte nicht nach „%2“ verschoben werden.")
                 .arg(io::shown_path(from), io::shown_path(to)));
    }
}

// One piece of the restore: the new one waits at `staged`, the former one
// goes to `former` (empty: there is none).
struct Piece {
    // These are references: a Piece must not outlive the journal whose texts it names, which is
    // why it is built only as the argument of a call.
    const QString &place;
    const QString &staged;
    const QString &former;
};

// Two renames swap the pieces, and the files present tell how far an earlier run came. If it
// stopped between them, `place` is free and `former` taken, so only the second rename is left to
// do.
void put_in_place(const Piece &piece) {
    if (!exists(piece.staged)) {
        return;  // the new one is in place already
    }
    if (exists(piece.place)) {
        // With no name for the former piece, or that name already taken, moving `place` away could
        // lose data, so the restore stops here with both pieces untouched.
        if (piece.former.isEmpty() || exists(piece.former)) {
            fail(QStringLiteral("„%1“ ist belegt; die Wiederherstellung wurde nicht fortgesetzt.")
                     .arg(io::shown_path(piece.place)));
        }
        rename_or_fail(piece.place, piece.former);
    }
    rename_or_fail(piece.staged, piece.place);
}

// Reverses put_in_place() from whichever state it reached. Before the first rename nothing moves;
// between the two only the former piece returns; after both, the new piece goes back to `staged`
// first, which frees `place` for the former one. Without a former piece `place` ends up empty, as
// it was before.
void put_back(const Piece &piece) {
    if (!exists(piece.staged) && exists(piece.place)) {
        rename_or_fail(piece.place, piece.staged);
    }
    if (exists(piece.former) && !exists(piece.place)) {
        rename_or_fail(piece.former, piece.place);
    }
}

void remove_path(const QString &path) {
    if (QFileInfo(path).isDir()) {
        QDir(path).removeRecursively();
    } else if (!path.isEmpty()) {
        QFile::remove(path);
    }
}

// Turns a JSON value from the backup into the type the settings store is given. Null becomes an
// empty text, and an array or object is kept as its compact JSON text.
QVariant setting_of(const ordered_json &value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const long long number = value.get<long long>();
        // A number that fits is stored as an int, such as 24; 5000000000 changes when cast to int
        // and therefore stays a long long.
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

std::string utf8(const QString &text) { return text.toStdString(); }

// A member that is missing or no text reads as empty, which for the optional pieces means that
// there is none.
QString text_member(const ordered_json &json, const char *key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string()
               ? QString::fromStdString(found->get<std::string>())
               : QString();
}

const QString kOwnerFile = QStringLiteral("/.quittora-prozess");

bool is_own(const QFileInfo &file) {
#ifdef Q_OS_UNIX
    return file.ownerId() == ::getuid();
#else
    Q_UNUSED(file);
    return true;
#endif
}
const QString kLockFile = QStringLiteral("/.Datensicherung.lock");
const QString kBackupNote = QStringLiteral("/.Datensicherung-in-Arbeit");

}  // namespace

// For "/data/Archiv" and "neu" this gives "/data/.Archiv-neu-" and 32 hex digits. Staying in the
// same folder lets the piece be moved by a plain rename. `place` must not end in a slash, or its
// file name would be empty.
QString hidden_beside(const QString &place, const char *purpose) {
    const QFileInfo info(place);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('-') +
           QLatin1String(purpose) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128);
}

// Checks the form hidden_beside() gives, all but the random end. An empty path passes because it
// names no piece; a caller that needs one must test for that itself. Folders are compared as
// absolute paths, without resolving links.
bool is_beside(const QString &place, const QString &path, const char *purpose) {
    if (path.isEmpty()) {
        return true;
    }
    const QFileInfo info(place);
    const QFileInfo other(path);
    return other.absolutePath() == info.absolutePath() &&
           other.fileName().startsWith(QStringLiteral(".") + info.fileName() + QLatin1Char('-') +
                                       QLatin1String(purpose) + QLatin1Char('-'));
}

QString restore_journal_path(const QString &app_data_folder) {
    return app_data_folder + QLatin1Char('/') + kJournalName;
}

void write_restore_journal(const QString &app_data_folder, const RestoreJournal &journal) {
    ordered_json json = ordered_json::object();
    json["format"] = kFormat;
    json["archive"] = utf8(journal.archive);
    json["staged_archive"] = utf8(journal.staged_archive);
    json["former_archive"] = utf8(journal.former_archive);
    json["logo"] = utf8(journal.logo);
    json["staged_logo"] = utf8(journal.staged_logo);
    json["former_logo"] = utf8(journal.former_logo);
    // Parsed so that the settings are nested as an object and not as quoted text; bytes that are
    // no JSON throw here, before the journal is written.
    json["settings"] = ordered_json::parse(journal.settings.toStdString());
    io::write_file_atomically(restore_journal_path(app_data_folder),
                              QByteArray::fromStdString(json.dump(
                                  2, ' ', false, ordered_json::error_handler_t::replace)));
}

std::optional<RestoreJournal> read_restore_journal(const QString &app_data_folder) {
    QFile file(restore_journal_path(app_data_folder));
    if (!file.exists()) {
        return std::nullopt;
    }
    // A journal that exists but cannot be opened gives no bytes, fails to parse and ends in the
    // error below. Only a missing file means that no restore was under way.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    // Parsing without exceptions marks broken text as discarded, which is no object, so it gets
    // the same German message as a wrong format.
    const ordered_json json =
        ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    const auto settings = json.is_object() ? json.find("settings") : json.end();
    if (!json.is_object() || json.value("format", "") != kFormat || settings == json.end() ||
        !settings->is_object() || text_member(json, "archive").isEmpty()) {
        fail(QStringLiteral("Die Aufzeichnung „%1“ der Wiederherstellung ist nicht lesbar.")
                 .arg(io::shown_path(file.fileName())));
    }
    RestoreJournal journal;
    journal.archive = text_member(json, "archive");
    journal.staged_archive = text_member(json, "staged_archive");
    journal.former_archive = text_member(json, "former_archive");
    journal.logo = text_member(json, "logo");
    journal.staged_logo = text_member(json, "staged_logo");
    journal.former_logo = text_member(json, "former_logo");
    journal.settings = QByteArray::fromStdString(settings->dump());
    // What is moved and removed on its word is only ever a hidden name beside the piece.
    const bool beside =
        is_beside(journal.archive, journal.staged_archive, "neu") &&
        is_beside(journal.archive, journal.former_archive, "alt") &&
        (journal.logo.isEmpty() || (is_beside(journal.logo, journal.staged_logo, "neu") &&
                                    is_beside(journal.logo, journal.former_logo, "alt")));
    // The staged archive must be named although is_beside() accepts an empty path: put_in_place()
    // would take its absence for a finished move.
    if (!beside || journal.staged_archive.isEmpty()) {
        fail(QStringLiteral("Die Aufzeichnung „%1“ der Wiederherstellung ist nicht lesbar.")
                 .arg(io::shown_path(file.fileName())));
    }
    return journal;
}

// May be repeated after a failure: pieces already in place are passed over and the same settings
// are written again. The settings come last, so they are not written when a move fails.
void finish_restore(const RestoreJournal &journal, QSettings &settings) {
    put_in_place({journal.archive, journal.staged_archive, journal.former_archive});
    if (!journal.logo.isEmpty()) {
        put_in_place({journal.logo, journal.staged_logo, journal.former_logo});
    }
    std::vector<SettingChange> changes;
    // items() only refers to its object, so the parsed values need a name that lasts through the
    // loop.
    const ordered_json values = ordered_json::parse(journal.settings.toStdString());
    for (const auto &[key, value] : values.items()) {
        if (!key.empty()) {
            changes.push_back({QString::fromStdString(key), setting_of(value)});
        }
    }
    write_settings(settings, changes);
}

// Takes the pieces in the reverse order of finish_restore(). The settings are not touched here.
void undo_restore(const RestoreJournal &journal) {
    if (!journal.logo.isEmpty()) {
        put_back({journal.logo, journal.staged_logo, journal.former_logo});
    }
    put_back({journal.archive, journal.staged_archive, journal.former_archive});
}

void discard_restore_leftovers(const QString &app_data_folder, const RestoreJournal &journal,
                               bool finished) {
    const QStringList leftovers = finished
                                      ? QStringList{journal.former_archive, journal.former_logo}
                                      : QStringList{journal.staged_archive, journal.staged_logo};
    // The journal goes first. If removal were cut short while it still existed, a later finish
    // could put a half-deleted staged archive in place, or take a missing one for already moved.
    QFile::remove(restore_journal_path(app_data_folder));
    for (const QString &path : leftovers) {
        remove_path(path);
    }
}

DataSafetyLock::DataSafetyLock(const QString &app_data_folder)
    : lock_(std::make_unique<QLockFile>(app_data_folder + kLockFile)) {
    // A backup or restore may take long: only an ended process leaves a stale lock.
    lock_->setStaleLockTime(0);
    qint64 pid = 0;
    QString host;
    QString application;
    // The lock file's age counts only when the lock was refused and no holder can be read from it.
    // A file five seconds old may belong to a process still writing its details, so it is left
    // alone and the constructor throws.
    if (!lock_->tryLock(0) && !lock_->getLockInfo(&pid, &host, &application) &&
        QFileInfo(app_data_folder + kLockFile).lastModified() <
            QDateTime::currentDateTime().addSecs(-60)) {
        // Left empty by a process killed while it made the file: no holder to wait for.
        lock_->removeStaleLockFile();
        // Another process may take the lock first, so the check below decides, not the removal.
        lock_->tryLock(0);
    }
    if (!lock_->isLocked()) {
        fail(
            QStringLiteral("Eine andere laufende Quittora-Sitzung erstellt gerade eine "
                           "Datensicherung oder stellt eine wieder her. Bitte warte, bis sie "
                           "fertig ist."));
    }
}

// Destroying the QLockFile releases the lock.
DataSafetyLock::~DataSafetyLock() = default;

// The note holds the path of the zip being written. The destructor removes it, so one found later
// comes from a process that ended without cleaning up, and remove_left_over() learns from it where
// to look.
BackupUnderWay::BackupUnderWay(const QString &app_data_folder, const QString &zip_path)
    : note_(app_data_folder + kBackupNote) {
    io::write_file_atomically(note_, zip_path.toUtf8());
}

BackupUnderWay::~BackupUnderWay() { QFile::remove(note_); }

void BackupUnderWay::remove_left_over(const QString &app_data_folder) {
    QFile note(app_data_folder + kBackupNote);
    if (!note.open(QIODevice::ReadOnly)) {
        return;
    }
    const QFileInfo zip(QString::fromUtf8(note.readAll()));
    // The writer makes its file only after the note: an older file of that form is the user's.
    // FAT, common on backup sticks, keeps times to two seconds.
    const QDateTime noted = QFileInfo(note).lastModified().addSecs(-2);
    note.close();
    // The zip writer's unfinished file: the zip's name, a dot and six letters or digits.
    static const QRegularExpression unfinished(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir folder = zip.absoluteDir();
    for (const QFileInfo &file : folder.entryInfoList({zip.fileName() + QStringLiteral(".*")},
                                                      QDir::Files | QDir::Hidden)) {
        // For "Sicherung.zip", the ending ".aB3dE9" fits and ".backup1" does not, having seven
        // characters. ".backup" fits too, so the time must also match: with a note from 12:00:05,
        // files older than 12:00:03 stay.
        if (unfinished.match(file.fileName().mid(zip.fileName().size())).hasMatch() &&
            file.lastModified() >= noted) {
            QFile::remove(file.filePath());
        }
    }
    // Removed last, so that a cleanup cut short is repeated the next time.
    note.remove();
}

// Writes the process id as decimal text, which remove_left_over_temporary_folders() reads to tell
// whether the folder is still in use.
void mark_temporary_folder(const QString &folder) {
    io::write_file_atomically(folder + kOwnerFile,
                              QByteArray::number(QCoreApplication::applicationPid()));
}

void remove_left_over_temporary_folders() {
    // Ten minutes give a running process time to mark the folder it has just made.
    const QDateTime unmarked_for_long = QDateTime::currentDateTime().addSecs(-600);
    // Others may put names into the temporary folder too: only our own
    // folders count, never a link, which would lead the removal elsewhere.
    const QFileInfoList found =
        QDir(QDir::tempPath())
            .entryInfoList({QStringLiteral("quittora_restore_*")},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo &folder : found) {
        if (folder.isSymLink() || !is_own(folder)) {
            continue;
        }
        QFile owner(folder.filePath() + kOwnerFile);
        bool ended = false;
        // Where a mark can be read, it alone decides: a folder whose process still runs stays,
        // however old it is.
        if (owner.open(QIODevice::ReadOnly)) {
            bool number = false;
            const qint64 pid = owner.readAll().trimmed().toLongLong(&number);
            // A mark that holds no number names no process to wait for, so its folder counts as
            // abandoned.
            ended = !number || !io::process_runs(pid);
        } else {
            // Made, but killed before it was marked.
            ended = folder.lastModified() < unmarked_for_long;
        }
        if (ended) {
            QDir(folder.filePath()).removeRecursively();
        }
    }
}

}  // namespace tarvello
