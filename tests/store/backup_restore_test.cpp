// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/backup_restore.h"
#include "stored_data.h"
#include "tarvello/store/backup_data.h"
#include "zip_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

namespace tarvello {
namespace {

using testing::make_zip;
using testing::valid_backup;
using testing::write_file;
using testing::ZipItem;

// Covers four parts of backup and restore: how a chosen file name becomes a zip name, what
// BackupRestore refuses while it is constructed, what recover_interrupted_restore tidies at a
// start, and how apply() treats an archive folder that is a link. Zips come from make_zip, mostly
// filled by valid_backup() plus the entries under test, so one oddity at a time decides the
// outcome. Construction only checks, and apply() is the step that replaces data. The recovery
// tests also work in the system's shared temporary folder, not just in their own QTemporaryDir.
TEST(BackupFileName, EndsInZip) {
    // Only the last suffix of the file name gives way to .zip, so .tar.gz becomes .tar.zip. A .ZIP
    // in capitals counts as already right, a dot in a folder name is no suffix, and neither is the
    // dot that starts a hidden file's name.
    const std::pair<const char *, const char *> cases[] = {
        {"/h/Sicherung", "/h/Sicherung.zip"},
        {"/h/Sicherung.ZIP", "/h/Sicherung.ZIP"},
        {"/h/Sicherung.bak", "/h/Sicherung.zip"},
        {"/h/Sicherung.tar.gz", "/h/Sicherung.tar.zip"},
        {"/h/mit.punkt/Sicherung", "/h/mit.punkt/Sicherung.zip"},
        {"/h/.sicherung", "/h/.sicherung.zip"},
    };
    for (const auto &[chosen, expected] : cases) {
        EXPECT_EQ(backup_file_name(QString::fromUtf8(chosen)), QString::fromUtf8(expected));
    }
    // Month, day, hour, minute and second are padded to two digits: 5 March 2024, 14:07:09 gives
    // 20240305-140709. Names in one folder therefore sort by time.
    EXPECT_EQ(backup_proposal(QStringLiteral("/home/anna"),
                              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("/home/anna/Quittora-Datensicherung-20240305-140709.zip"));
}

// Each case builds one zip, and the constructor must throw with exactly the expected message. The
// texts are compared whole, so rewording one in the program means changing it here too.
TEST(BackupChecks, RefuseWhatIsNoSoundBackupBeforeAnythingChanges) {
    const QString manifest = QStringLiteral("backup_manifest.json");
    const QString settings = QStringLiteral("settings.json");
    const QByteArray good = R"({"product": "Quittora", "backup_version": 1})";
    const QString not_backup =
        QStringLiteral("Die Datei ist keine gültige Quittora-Datensicherung.");
    const QString unsupported = QStringLiteral("Das Datensicherungsformat wird nicht unterstützt.");
    const QString bad_path =
        QStringLiteral("Die Datensicherung enthält einen ungültigen Dateipfad.");
    const QString too_large =
        QStringLiteral("Die Datensicherung enthält eine Datei, die entpackt unzulässig groß wäre.");
    const QString whole_too_large =
        QStringLiteral("Die Datensicherung wäre entpackt unzulässig groß.");
    // The bytes start uninitialized, so the loop has to fill all 4,000. Varied values keep deflate
    // from shrinking them the way it shrinks zeros, which leaves the size limits to the noise
    // cases and the ratio limit to the zero cases.
    QByteArray noise(4000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = char((i * 7919 + i / 13) % 251);
    }
    struct Case {
        const char *what;
        std::vector<ZipItem> items;
        QString message;
    };
    // Broken JSON and JSON of the wrong shape have separate messages: "{" is no JSON at all, while
    // "[1]" parses but is no manifest. The path cases climb out of the target folder with slashes
    // or backslashes, or store a symbolic link, which is what the third ZipItem value of true
    // makes; the fifth makes an encrypted entry.
    const std::vector<Case> cases = {
        {"no manifest", {{settings, "{}"}}, not_backup},
        {"no settings", {{manifest, good}}, not_backup},
        {"other product",
         {{manifest, R"({"product": "Tarvello", "backup_version": 1})"}, {settings, "{}"}},
         unsupported},
        {"version 2",
         {{manifest, R"({"product": "Quittora", "backup_version": 2})"}, {settings, "{}"}},
         unsupported},
        {"no version", {{manifest, R"({"product": "Quittora"})"}, {settings, "{}"}}, unsupported},
        {"manifest array", {{manifest, "[1]"}, {settings, "{}"}}, unsupported},
        {"manifest no JSON",
         {{manifest, "{"}, {settings, "{}"}},
         QStringLiteral("„backup_manifest.json“ ist kein gültiges JSON.")},
        {"settings array",
         {{manifest, good}, {settings, "[]"}},
         QStringLiteral("Die Einstellungsdatei ist beschädigt.")},
        {"dot-dot", valid_backup({{"Rechnungsarchiv/a/../../x", "x"}}), bad_path},
        {"backslash dot-dot", valid_backup({{"Rechnungsarchiv/..\\..\\x", "x"}}), bad_path},
        {"link", valid_backup({{"Rechnungsarchiv/a/verweis", "/etc/passwd", true}}), bad_path},
        {"logo dot-dot", valid_backup({{"assets/logo./../../x", "x"}}), bad_path},
        {"logo link", valid_backup({{"assets/logo.png", "/etc/passwd", true}}), bad_path},
        {"large", valid_backup({{"Rechnungsarchiv/gross.bin", noise}}), whole_too_large},
        {"large in pieces",
         valid_backup(
             {{"Rechnungsarchiv/a.bin", noise.left(1600)}, {"assets/logo.png", noise.right(1600)}}),
         whole_too_large},
        {"inflates far", valid_backup({{"Rechnungsarchiv/null.bin", QByteArray(2000, '\0')}}),
         whole_too_large},
        {"inflates far in pieces",
         valid_backup({{"Rechnungsarchiv/a", QByteArray(600, '\0')},
                       {"Rechnungsarchiv/b", QByteArray(600, '\0')}}),
         whole_too_large},
        {"encrypted", valid_backup({{"Rechnungsarchiv/geheim.json", "{}", false, false, true}}),
         QStringLiteral("Der Eintrag „Rechnungsarchiv/geheim.json“ der Zip-Datei ist "
                        "verschlüsselt. Verschlüsselte Zip-Dateien kann Quittora nicht lesen.")},
        {"large settings",
         {{manifest, good}, {settings, "{\"a\": \"" + noise.toHex() + "\"}"}},
         too_large},
    };
    // Small limits let tiny zips trip them. The noise of 4,000 bytes exceeds 3,000, and so do two
    // pieces of 1,600, though neither does alone. 2,000 zeros fit the size but are above the floor
    // of 1,000 and pack far tighter than 20 to 1. Two entries of 600 zeros are each below the
    // floor, yet 1,200 together are not, so the ratio has to be judged over the sum. The settings
    // hold 8,000 hex digits and must fail with the message for a single file.
    RestoreLimits limits;
    limits.largest_total = 3000;
    limits.largest_read = 3000;
    limits.ratio_floor = 1000;
    limits.largest_ratio = 20;
    const QString zip = QDir::home().filePath(QStringLiteral("feindlich.zip"));
    for (const Case &c : cases) {
        make_zip(zip, c.items);
        // ADD_FAILURE does not leave the test, so a case that wrongly passes is reported by its
        // label and the remaining ones still run. An exception of another type is not caught here
        // and fails the test.
        try {
            BackupRestore checked(zip, limits);
            ADD_FAILURE() << c.what << " passed";
        } catch (const std::runtime_error &refused) {
            EXPECT_EQ(QString::fromUtf8(refused.what()), c.message) << c.what;
        }
    }
    // For a file that is no zip at all only the exception type is fixed, not its text.
    write_file(zip, "keine Zip-Datei");
    EXPECT_THROW(BackupRestore(zip, limits), std::runtime_error);
    // The counterpart to the refusals: the same strict limits must let an ordinary small backup
    // through, including an entry of zero bytes.
    make_zip(zip,
             valid_backup({{"Rechnungsarchiv/klein.txt", "klein"}, {"Rechnungsarchiv/.keep", ""}}));
    EXPECT_NO_THROW(BackupRestore(zip, limits));
    // Below the floor, a plain file packs as tight as it likes.
    make_zip(zip, valid_backup({{"assets/logo.bmp", QByteArray(900, '\0')}}));
    EXPECT_NO_THROW(BackupRestore(zip, limits));
}

TEST(BackupRecovery, AStartPutsBackAMovedArchiveAndRemovesWhatInterruptedWorkLeft) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const QDir dir(app.path());
    // Nothing is set in this store, so QSettings creates no store.conf. The folder listing below
    // relies on that and would also show a file if the recovery wrote settings.
    QSettings settings(dir.filePath(QStringLiteral("store.conf")), QSettings::IniFormat);
    // There is a moved-away archive (-alt-) and a staged one (-neu-) but no Rechnungsarchiv, the
    // state of a restore that stopped between moving the old archive out and the new one in. The
    // old one has to come back.
    const QString former = QStringLiteral(".Rechnungsarchiv-alt-0123");
    ASSERT_TRUE(dir.mkpath(former + QStringLiteral("/abc")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".Rechnungsarchiv-neu-4567/xyz")));
    testing::write_file(dir.filePath(QStringLiteral("BackupAssets/.logo.png-neu-89ab")), "neu");
    // A backup killed while its zip was written, and temporary folders of restores.
    // The user's own file of the writer's form, older than the note, stays.
    const QString backups = dir.filePath(QStringLiteral("Sicherungen"));
    // The suffix "backup" has six word characters, just like "a1B2c3", so the name alone cannot
    // tell this file from a partial zip. Its age must: it is dated three days back, before the
    // note that names the backup in progress. "Notiz" has five characters and does not fit the
    // form.
    testing::write_file(backups + QStringLiteral("/Sicherung.zip.backup"), "alt");
    // setFileTime needs an open file, and ReadWrite opens it without truncating the content. The
    // date is set after the content is written, since writing would renew it.
    QFile older(backups + QStringLiteral("/Sicherung.zip.backup"));
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    older.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime);
    older.close();
    testing::write_file(dir.filePath(QStringLiteral(".Datensicherung-in-Arbeit")),
                        (backups + QStringLiteral("/Sicherung.zip")).toUtf8());
    testing::write_file(backups + QStringLiteral("/Sicherung.zip.a1B2c3"), "halb");
    testing::write_file(backups + QStringLiteral("/Sicherung.zip.Notiz"), "bleibt");
    QTemporaryDir ended(QDir::tempPath() + QStringLiteral("/quittora_restore_XXXXXX"));
    QTemporaryDir running(QDir::tempPath() + QStringLiteral("/quittora_restore_XXXXXX"));
    // A process id beyond every system's limit ends no sooner than now.
    testing::write_file(ended.filePath(QStringLiteral(".quittora-prozess")), "2147483646");
    // This test's own process id stands for a restore still at work, whose folder must survive
    // another start.
    testing::write_file(running.filePath(QStringLiteral(".quittora-prozess")),
                        QByteArray::number(QCoreApplication::applicationPid()));

    // Putting the former archive back is not reported; a text is returned for a restore that the
    // start completed, as the crash-safety test expects.
    EXPECT_EQ(recover_interrupted_restore(app.path(), settings), std::nullopt);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Rechnungsarchiv/abc"))).isDir());
    // Hidden entries are listed too, so this one comparison shows that the -alt- and -neu- folders
    // and the note of the running backup are all gone.
    EXPECT_EQ(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"BackupAssets", "Rechnungsarchiv", "Sicherungen"}));
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("BackupAssets")))
                    .isEmpty(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot));
    // QDir sorts by name without regard to case by default, which puts "backup" before "Notiz".
    // The half-written a1B2c3 file must be missing.
    EXPECT_EQ(QDir(backups).entryList(QDir::Files),
              (QStringList{"Sicherung.zip.backup", "Sicherung.zip.Notiz"}));
    EXPECT_FALSE(QFileInfo::exists(ended.path()));
    EXPECT_TRUE(QFileInfo::exists(running.path()));

    // With an archive in place, a former one stays where it is.
    ASSERT_TRUE(dir.mkpath(former));
    recover_interrupted_restore(app.path(), settings);
    EXPECT_TRUE(QFileInfo(dir.filePath(former)).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Rechnungsarchiv/abc"))).isDir());
}

// Anyone may put names into the shared temporary folder: a link there named
// like a restore's folder leads to someone's data, never to be emptied.
TEST(BackupRecovery, ALinkNamedLikeARestoresFolderIsNotFollowed) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const QString data = app.filePath(QStringLiteral("Rechnungsarchiv"));
    testing::write_file(data + QStringLiteral("/RE-1/rechnung.json"), "{}");
    // The marker names a process that cannot be running, so the folder behind the link looks
    // abandoned in every respect. Only the link itself can hold the recovery back.
    testing::write_file(data + QStringLiteral("/.quittora-prozess"), "2147483646");
    // The name has the prefix of a restore's folder, and the process id keeps parallel runs of
    // this test apart.
    const QString link = QDir::tempPath() + QStringLiteral("/quittora_restore_link") +
                         QString::number(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::link(data, link));
    QSettings settings(app.filePath(QStringLiteral("store.conf")), QSettings::IniFormat);

    recover_interrupted_restore(app.path(), settings);
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/RE-1/rechnung.json")));
    // The link lies outside the QTemporaryDir and has to be removed by hand. QFile::remove deletes
    // a link, not its target.
    QFile::remove(link);
}

// 4,096 entries of 1 MiB of zeros each, 4 GiB in all, packed once and copied
// packed into every entry.
void make_bomb(const QString &path) {
    const QString piece = path + QStringLiteral(".stück");
    make_zip(piece, {{"null", QByteArray(1 << 20, '\0')}});
    int code = 0;
    zip_t *source = zip_open(QFile::encodeName(piece).constData(), ZIP_RDONLY, &code);
    zip_t *bomb = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_TRUE(source && bomb);
    const std::vector<ZipItem> backup = valid_backup();  // read while the zip is closed
    for (const ZipItem &item : backup) {
        const QByteArray &bytes = item.bytes;
        // The final 0 of zip_source_buffer leaves the bytes with their owner and uncopied, so
        // `backup` must live until zip_close.
        zip_file_add(bomb, item.name.toUtf8().constData(),
                     zip_source_buffer(bomb, bytes.constData(), bytes.size(), 0), 0);
    }
    for (int i = 0; i < 4096; ++i) {
        const QByteArray name = "Rechnungsarchiv/null-" + QByteArray::number(i);
        ASSERT_GE(
            zip_file_add(bomb, name.constData(), zip_source_zip(bomb, source, 0, 0, 0, -1), 0), 0);
    }
    // libzip writes the file here and reads from `source` while doing so. `source` may be
    // discarded only afterwards, and the piece deleted last, because the test expects the bomb to
    // be alone in its folder.
    ASSERT_EQ(zip_close(bomb), 0);
    zip_discard(source);
    QFile::remove(piece);
}

TEST(BackupChecks, ABombInPiecesIsRefusedBeforeAnythingIsUnpacked) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString zip = folder.filePath(QStringLiteral("bombe.zip"));
    make_bomb(zip);
    // Deflate shrinks zeros by about 1,000 to 1, so 4 GiB come to roughly 4 MiB. Staying far below
    // 64 MiB shows that the entries were copied packed.
    ASSERT_LT(QFileInfo(zip).size(), 64 << 20);
    try {
        // No limits are passed, so this also checks that the default ones catch the bomb.
        BackupRestore refused(zip);
        ADD_FAILURE() << "the bomb passed";
    } catch (const std::runtime_error &refusal) {
        EXPECT_STREQ(refusal.what(), "Die Datensicherung wäre entpackt unzulässig groß.");
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"bombe.zip"});
}

TEST(BackupRestoreInPlace, AnArchiveFolderThatIsALinkKeepsItAndItsTargetGetsTheBackup) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString app = folder.filePath(QStringLiteral("daten"));
    const QString cloud = folder.filePath(QStringLiteral("Wolke/Rechnungen"));
    write_file(cloud + QStringLiteral("/alt/rechnung.json"), "alt");
    ASSERT_TRUE(QDir().mkpath(app));
    const QString link = app + QStringLiteral("/Rechnungsarchiv");
    ASSERT_TRUE(QFile::link(cloud, link));
    QSettings settings(folder.filePath(QStringLiteral("store.conf")), QSettings::IniFormat);
    const QString zip = folder.filePath(QStringLiteral("Sicherung.zip"));
    make_zip(zip, valid_backup({{"Rechnungsarchiv/neu/rechnung.json", "neu"}}));

    BackupRestore(zip).apply(app, settings);
    // Renaming a new folder onto the archive's path would put it in the link's place and cut the
    // user off from the target folder.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The target holds exactly the backup's files: alt/rechnung.json is gone, so the content is
    // replaced and not merged.
    EXPECT_EQ(testing::folder_snapshot(cloud),
              (std::map<QString, QByteArray>{{QStringLiteral("neu/rechnung.json"), "neu"}}));
    // Neither staged nor former folders may remain beside the link's target.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Wolke")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Rechnungen"});

    // A link that leads nowhere is refused, and stays.
    ASSERT_TRUE(QDir(folder.filePath(QStringLiteral("Wolke"))).removeRecursively());
    try {
        BackupRestore(zip).apply(app, settings);
        ADD_FAILURE() << "restored through a broken link";
    } catch (const std::runtime_error &refusal) {
        // The arg() call with two values fills both places in one pass, so a percent sign in the
        // first path cannot be mistaken for a place.
        EXPECT_EQ(QString::fromUtf8(refusal.what()),
                  QStringLiteral("Das Rechnungsarchiv „%1“ ist eine Verknüpfung auf „%2“, die "
                                 "nicht erreichbar ist; darum wird nichts ersetzt.")
                      .arg(link, cloud));
    }
    // isSymLink looks at the link itself and stays true when the target is gone, whereas exists()
    // would be false.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

}  // namespace
}  // namespace tarvello
