// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/backup_restore.h"
#include "stored_data.h"
#include "tarvello/store/backup_data.h"
#include "zip_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace tarvello {
namespace {

using testing::make_zip;
using testing::valid_backup;
using testing::write_file;
using testing::ZipItem;

TEST(BackupFileName, EndsInZip) {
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
    EXPECT_EQ(backup_proposal(QStringLiteral("/home/anna"),
                              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("/home/anna/Quittora-Datensicherung-20240305-140709.zip"));
}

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
    QByteArray noise(4000, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i) {
        noise[i] = char((i * 7919 + i / 13) % 251);
    }
    struct Case {
        const char *what;
        std::vector<ZipItem> items;
        QString message;
    };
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
        {"large", valid_backup({{"Rechnungsarchiv/gross.bin", noise}}), too_large},
        {"inflates far", valid_backup({{"Rechnungsarchiv/null.bin", QByteArray(3000, '\0')}}),
         too_large},
        {"large settings",
         {{manifest, good}, {settings, "{\"a\": \"" + noise.toHex() + "\"}"}},
         too_large},
    };
    RestoreLimits limits;
    limits.largest_entry = 3000;
    limits.ratio_floor = 1000;
    limits.largest_ratio = 20;
    const QString zip = QDir::home().filePath(QStringLiteral("feindlich.zip"));
    for (const Case &c : cases) {
        make_zip(zip, c.items);
        try {
            BackupRestore checked(zip, limits);
            ADD_FAILURE() << c.what << " passed";
        } catch (const std::runtime_error &refused) {
            EXPECT_EQ(QString::fromUtf8(refused.what()), c.message) << c.what;
        }
    }
    write_file(zip, "keine Zip-Datei");
    EXPECT_THROW(BackupRestore(zip, limits), std::runtime_error);
    make_zip(zip,
             valid_backup({{"Rechnungsarchiv/klein.txt", "klein"}, {"Rechnungsarchiv/.keep", ""}}));
    EXPECT_NO_THROW(BackupRestore(zip, limits));
}

TEST(BackupRecovery, AnArchiveMovedAsideByAKilledRestoreComesBack) {
    QTemporaryDir app;
    ASSERT_TRUE(app.isValid());
    const QDir dir(app.path());
    const QString former = QStringLiteral(".Rechnungsarchiv-alt-0123");
    ASSERT_TRUE(dir.mkpath(former + QStringLiteral("/abc")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".Rechnungsarchiv-neu-4567")));

    recover_interrupted_restore(app.path());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Rechnungsarchiv/abc"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(former)));

    // With an archive in place, nothing moves.
    ASSERT_TRUE(dir.mkpath(former));
    recover_interrupted_restore(app.path());
    EXPECT_TRUE(QFileInfo(dir.filePath(former)).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("Rechnungsarchiv/abc"))).isDir());
}

}  // namespace
}  // namespace tarvello
