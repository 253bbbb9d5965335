// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "crash_entries.h"
#include "stored_data.h"
#include "tarvello/io/backup_zip_reader.h"
#include "tarvello/store/backup_data.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <signal.h>
#include <random>

namespace tarvello {
namespace {

// Kills the child at random moments while it saves entries and makes backups;
// after every kill each entry file is one whole version and the backup file,
// if there is one yet, is a complete zip.
TEST(CrashSafety, KilledWhileSavingLeavesWholeEntriesAndNoPartialBackup) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString archive = folder.filePath(QStringLiteral("Rechnungsarchiv"));
    const QString backups = folder.filePath(QStringLiteral("Sicherungen"));
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString backup = backups + QStringLiteral("/Sicherung.zip");
    for (int entry = 0; entry < testing::kCrashEntries; ++entry) {
        testing::write_crash_entry(archive, entry, 0);
    }
    // A larger source copy, so that the kills also fall into backups.
    testing::write_file(archive + QStringLiteral("/quelle/Quelldatei.pdf"),
                        QByteArray(4 << 20, 'q'));

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause_ms(20, 250);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int round = 0; round < 10; ++round) {
        QProcess child;
        child.start(QStringLiteral(ARCHIVE_CRASH_CHILD), {archive, backup});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(pause_ms(random));
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << child.readAllStandardError().toStdString();

        for (int entry = 0; entry < testing::kCrashEntries; ++entry) {
            const ArchiveEntry stored =
                load_archive_entry(archive + QLatin1Char('/') + testing::crash_entry_id(entry) +
                                   QStringLiteral("/rechnung.json"));
            const QString mark = stored.invoice.field(QStringLiteral("invoice_number"));
            ASSERT_TRUE(mark.startsWith(QStringLiteral("RE-%1-").arg(entry))) << round;
            ASSERT_EQ(stored.invoice.rows.size(), std::size_t(testing::kCrashRows)) << round;
            for (const InvoiceRow &row : stored.invoice.rows) {
                ASSERT_EQ(row.cell(3), mark + QStringLiteral(" – Zeile")) << round;
            }
        }
        if (QFileInfo::exists(backup)) {
            const BackupZipReader zip(backup);
            ASSERT_NE(zip.find(BACKUP_MANIFEST), nullptr) << round;
            ASSERT_NE(zip.find(QStringLiteral("Rechnungsarchiv/quelle/Quelldatei.pdf")), nullptr);
            for (const BackupZipReader::Entry &entry : zip.entries()) {
                zip.read(entry);  // throws on a damaged entry
            }
        }
        // Whatever else an interrupted write leaves behind is never named like the backup.
        for (const QString &name : QDir(backups).entryList(QDir::Files | QDir::Hidden)) {
            EXPECT_TRUE(name == QLatin1String("Sicherung.zip") ||
                        QRegularExpression(QStringLiteral("^Sicherung\\.zip\\.\\w{6}$"))
                            .match(name)
                            .hasMatch())
                << name.toStdString();
        }
    }
}

}  // namespace
}  // namespace tarvello
