// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The process the crash-safety test kills: it saves archive entries and makes
// backups of the archive in a loop until it is killed.
//   archive_crash_child ARCHIVE_FOLDER BACKUP_FILE
#include "crash_entries.h"
#include "tarvello/store/backup_data.h"

#include <QDateTime>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: archive_crash_child ARCHIVE_FOLDER BACKUP_FILE\n");
        return 2;
    }
    const QString archive = QString::fromLocal8Bit(argv[1]);
    const QString backup = QString::fromLocal8Bit(argv[2]);
    for (int version = 1;; ++version) {
        for (int entry = 0; entry < tarvello::testing::kCrashEntries; ++entry) {
            tarvello::testing::write_crash_entry(archive, entry, version);
        }
        tarvello::write_data_backup(backup, {QByteArray("{}"), archive, QString()},
                                    QDateTime::currentDateTime());
    }
}
