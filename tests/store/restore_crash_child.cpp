// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The process the restore crash test kills: it restores one backup.
//   restore_crash_child BACKUP_ZIP APP_DATA_FOLDER STORE_FILE
#include "tarvello/store/backup_restore.h"

#include <QCoreApplication>
#include <QSettings>

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: restore_crash_child BACKUP_ZIP APP_DATA_FOLDER STORE_FILE\n");
        return 2;
    }
    QSettings settings(QString::fromLocal8Bit(argv[3]), QSettings::IniFormat);
    try {
        tarvello::BackupRestore(QString::fromLocal8Bit(argv[1]))
            .apply(QString::fromLocal8Bit(argv[2]), settings);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
