// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "crash_entries.h"
#include "stored_data.h"
#include "tarvello/io/backup_zip_reader.h"
#include "tarvello/store/backup_data.h"
#include "tarvello/store/backup_restore.h"
#include "zip_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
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
    // Version 0 exists before any child runs, so every entry can be loaded even if the first kill
    // comes before the child has saved anything. Children count from version 1.
    for (int entry = 0; entry < testing::kCrashEntries; ++entry) {
        testing::write_crash_entry(archive, entry, 0);
    }
    // A larger source copy, so that the kills also fall into backups.
    testing::write_file(archive + QStringLiteral("/quelle/Quelldatei.pdf"),
                        QByteArray(4 << 20, 'q'));

    // The seed appears in a failure's trace, so the same pauses can be drawn again, though the
    // moment a kill hits still depends on the machine.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause_ms(20, 250);
    SCOPED_TRACE("seed " + std::to_string(seed));
    // All rounds share one folder. Each child therefore starts on what the previous kill left,
    // including partial files.
    for (int round = 0; round < 10; ++round) {
        QProcess child;
        child.start(QStringLiteral(ARCHIVE_CRASH_CHILD), {archive, backup});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(pause_ms(random));
        // SIGKILL cannot be caught, so no destructor or cleanup runs in the child.
        ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
        ASSERT_TRUE(child.waitForFinished());
        // A child that ended by itself, for instance with exit code 2 for wrong arguments, would
        // make the round prove nothing. CrashExit confirms that the signal ended it.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << child.readAllStandardError().toStdString();

        for (int entry = 0; entry < testing::kCrashEntries; ++entry) {
            const ArchiveEntry stored =
                load_archive_entry(archive + QLatin1Char('/') + testing::crash_entry_id(entry) +
                                   QStringLiteral("/rechnung.json"));
            // The version is unknown, as the kill may fall anywhere, so only the entry's part of
            // the mark is fixed. If entry 2 reads RE-2-5, all 300 rows must say RE-2-5 as well; a
            // single row with RE-2-4 would betray a mixed file.
            const QString mark = stored.invoice.field(QStringLiteral("invoice_number"));
            ASSERT_TRUE(mark.startsWith(QStringLiteral("RE-%1-").arg(entry))) << round;
            ASSERT_EQ(stored.invoice.rows.size(), std::size_t(testing::kCrashRows)) << round;
            for (const InvoiceRow &row : stored.invoice.rows) {
                ASSERT_EQ(row.cell(3), mark + QStringLiteral(" – Zeile")) << round;
            }
        }
        // No backup yet is a valid outcome, since the kill may come before the first one is
        // finished.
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
            // A partial file may only have the backup's name plus a dot and six word characters,
            // such as Sicherung.zip.a1B2c3, the form that the recovery at a start looks for.
            EXPECT_TRUE(name == QLatin1String("Sicherung.zip") ||
                        QRegularExpression(QStringLiteral("^Sicherung\\.zip\\.\\w{6}$"))
                            .match(name)
                            .hasMatch())
                << name.toStdString();
        }
    }
}

// Kills a restore just before each of its renames in turn; the start after
// each kill leaves archive, logo and settings all old or all new, and no
// staged or temporary folder behind.
TEST(CrashSafety, ARestoreKilledBeforeAnyRenameIsWholeAfterTheNextStart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString app = folder.filePath(QStringLiteral("daten"));
    // A temporary folder of its own lets the test demand that it is empty after recovery, which
    // the shared one could not promise.
    const QString temp = folder.filePath(QStringLiteral("tmp"));
    const QString store_path = folder.filePath(QStringLiteral("store.conf"));
    const QString logo = app + QStringLiteral("/BackupAssets/logo.png");
    const QString zip = folder.filePath(QStringLiteral("Sicherung.zip"));
    ASSERT_TRUE(QDir().mkpath(temp));
    testing::make_zip(
        zip, testing::valid_backup({{"Rechnungsarchiv/neu/rechnung.json", "neu"},
                                    {"Rechnungsarchiv/neu/Quelldatei.pdf", QByteArray(200000, 'n')},
                                    {"assets/logo.png", "neues Logo"}}));
    // Archive, logo and company name are compared as one value, so a mixture such as the new
    // archive with the old logo equals neither the old nor the fresh state.
    struct State {
        std::map<QString, QByteArray> archive;
        QByteArray logo;
        QString company;
        bool operator==(const State &other) const {
            return archive == other.archive && logo == other.logo && company == other.company;
        }
    };
    const auto state = [&] {
        QSettings store(store_path, QSettings::IniFormat);
        return State{testing::folder_snapshot(app + QStringLiteral("/Rechnungsarchiv")),
                     testing::read_file(logo),
                     store.value(QStringLiteral("company/company_name")).toString()};
    };
    // The company name has to match the settings that valid_backup() puts into the zip.
    const State fresh{{{QStringLiteral("neu/rechnung.json"), "neu"},
                       {QStringLiteral("neu/Quelldatei.pdf"), QByteArray(200000, 'n')}},
                      "neues Logo",
                      QStringLiteral("Gesicherte GmbH")};
    const QByteArray former_temp = qgetenv("TMPDIR");

    // These count the kills that ended in the new data and in the old. Both must be above zero, or
    // the loop never crossed the point where a restore becomes final.
    int finished = 0;
    int undone = 0;
    for (int kill_at = 1;; ++kill_at) {
        SCOPED_TRACE("killed before rename " + std::to_string(kill_at));
        // Every pass rebuilds the former state, so each kill interrupts the same restore and
        // differs only in the rename it precedes.
        QDir(app).removeRecursively();
        QFile::remove(store_path);
        testing::write_file(app + QStringLiteral("/Rechnungsarchiv/alt/rechnung.json"), "alt");
        testing::write_file(logo, "altes Logo");
        {
            // The inner block matters: QSettings writes its values to the file at the latest when
            // it is destroyed, which must happen before the child opens the same file.
            QSettings store(store_path, QSettings::IniFormat);
            store.setValue(QStringLiteral("company/company_name"), QStringLiteral("Alt GmbH"));
            store.setValue(QStringLiteral("company/logo_path"), logo);
        }
        const State old = state();

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), temp);
        // The preloaded library counts renames from zero in each child and kills it before number
        // kill_at. It counts only those whose target path starts with the test's folder.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KILL_AT_RENAME_LIBRARY));
        environment.insert(QStringLiteral("KILL_AT_RENAME"), QString::number(kill_at));
        environment.insert(QStringLiteral("KILL_AT_RENAME_UNDER"), folder.path());
        child.setProcessEnvironment(environment);
        child.start(QStringLiteral(RESTORE_CRASH_CHILD), {zip, app, store_path});
        ASSERT_TRUE(child.waitForFinished(60000));
        // A normal exit means that kill_at exceeds the number of renames. If a restore makes five,
        // the sixth pass runs to its end and finishes the loop.
        const bool killed = child.exitStatus() == QProcess::CrashExit;
        if (!killed) {
            ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        }

        // The recovery runs in this process and must search the same temporary folder the child
        // used.
        qputenv("TMPDIR", temp.toLocal8Bit());
        QSettings store(store_path, QSettings::IniFormat);
        const std::optional<QString> told = recover_interrupted_restore(app, store);
        qputenv("TMPDIR", former_temp);
        const State after = state();
        EXPECT_TRUE(after == old || after == fresh) << after.company.toStdString();
        // A start that completes a killed restore has to tell the user so. The last pass, which
        // was not killed, is left out of the count.
        if (after == fresh && killed) {
            ++finished;
            EXPECT_TRUE(told && told->contains(QStringLiteral("abgeschlossen")));
        } else if (after == old) {
            ++undone;
        }
        EXPECT_EQ(QDir(app).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{"BackupAssets", "Rechnungsarchiv"}));
        EXPECT_EQ(QDir(app + QStringLiteral("/BackupAssets"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"logo.png"});
        EXPECT_TRUE(QDir(temp).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (!killed) {
            // An undisturbed restore must give the new data; the old state, acceptable after a
            // kill, is not enough here.
            EXPECT_EQ(after, fresh);
            break;
        }
        // Stops the loop if the child is killed in every pass, which would otherwise go on
        // forever.
        ASSERT_LT(kill_at, 40) << "the restore never ended";
    }
    // Kills before the journal leave the former data, kills after it the restored data.
    EXPECT_GT(finished, 0);
    EXPECT_GT(undone, 0);
}

}  // namespace
}  // namespace tarvello
