// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QLockFile;
class QSettings;

namespace tarvello {

// A restore whose new archive and logo wait beside their places. It is written
// before the first rename and removed after the last, so that a start after a
// crash finds what was under way and can finish it or undo it. Every step of
// both looks at what is already in place, so either can run again and again.
struct RestoreJournal {
    QString archive;         // the live archive folder (a link's target, for a link)
    QString staged_archive;  // the new archive beside it
    QString former_archive;  // where the former archive goes; empty: there was none
    QString logo;            // the logo file's place; empty: the backup has none
    QString staged_logo;
    QString former_logo;  // where the former logo goes; empty: there was none
    QByteArray settings;  // a JSON object: every setting to write, the logo path included
};

// A hidden name beside `place` for a piece of a restore: ".{name}-{purpose}-{random}".
QString hidden_beside(const QString &place, const char *purpose);
// Whether `path` is empty or such a name beside `place`.
bool is_beside(const QString &place, const QString &path, const char *purpose);

// The journal's place in the application data folder.
QString restore_journal_path(const QString &app_data_folder);
// Writes the journal in one step; throws std::runtime_error with a German text.
void write_restore_journal(const QString &app_data_folder, const RestoreJournal &journal);
// The journal, or none; throws std::runtime_error when it cannot be read.
std::optional<RestoreJournal> read_restore_journal(const QString &app_data_folder);

// Moves the new archive and logo into place, the former ones aside, and
// writes the settings. Throws std::runtime_error with a German text.
void finish_restore(const RestoreJournal &journal, QSettings &settings);
// Puts the former archive and logo back and the new ones beside again; the
// settings are written last, so they were never changed when this is needed.
// Throws std::runtime_error with a German text.
void undo_restore(const RestoreJournal &journal);
// After finish_restore: removes the former archive and logo; after
// undo_restore: the new ones. Then the journal. What cannot be removed stays
// hidden.
void discard_restore_leftovers(const QString &app_data_folder, const RestoreJournal &journal,
                               bool finished);

// Held while a backup or restore runs and while a start looks for what an
// interrupted one left, so that two running copies never work on one another's
// files. Throws std::runtime_error with a German text when another copy holds it.
class DataSafetyLock {
public:
    explicit DataSafetyLock(const QString &app_data_folder);
    ~DataSafetyLock();
    DataSafetyLock(const DataSafetyLock &) = delete;
    DataSafetyLock &operator=(const DataSafetyLock &) = delete;

private:
    std::unique_ptr<QLockFile> lock_;
};

// Notes in the application data folder, for as long as it lives, that a
// backup is being written to `zip_path`, so that a start after a crash removes
// the unfinished zip that the writer left beside it.
class BackupUnderWay {
public:
    BackupUnderWay(const QString &app_data_folder, const QString &zip_path);
    ~BackupUnderWay();
    BackupUnderWay(const BackupUnderWay &) = delete;
    BackupUnderWay &operator=(const BackupUnderWay &) = delete;

    // Removes what the backup noted in `app_data_folder` left, and the note.
    static void remove_left_over(const QString &app_data_folder);

private:
    QString note_;
};

// Marks a temporary folder of a restore as this process's, so that a later
// start removes it only once this process is gone.
void mark_temporary_folder(const QString &folder);
// Removes the restore's temporary folders in the system's temporary location
// whose process has ended.
void remove_left_over_temporary_folders();

}  // namespace tarvello
