// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/file_errors.h"
#include "tarvello/io/atomic_file.h"
#include "tarvello/io/zip_writer.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace tarvello::io {
namespace {

// The German reason first; Qt's English text only in the parentheses after it.
TEST(FileErrors, SayWhyInGermanWithQtsTextAfter) {
    QTemporaryDir dir;
    // Gives the first case its failure: a folder already stands where the file is to be written.
    // The other two cases rely on names that are never created.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner")));
    struct Case {
        QString path;
        FileUse use;
        QString reason;
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("ordner")), FileUse::Writing,
         QStringLiteral("unter diesem Namen gibt es einen Ordner")},
        {dir.filePath(QStringLiteral("fehlt/rechnung.json")), FileUse::Writing,
         QStringLiteral("den Ordner gibt es nicht")},
        {dir.filePath(QStringLiteral("fehlt.json")), FileUse::Reading,
         QStringLiteral("die Datei gibt es nicht")},
    };
    for (const Case &c : cases) {
        QSaveFile saved(c.path);
        QFile read(c.path);
        // The cast gives both branches the type QFileDevice, so that file refers to the object
        // itself, saved or read. The error is later read from this same object.
        QFileDevice &file = c.use == FileUse::Writing ? static_cast<QFileDevice &>(saved) : read;
        // Opening has to fail first, because the error text compared below is the one this attempt
        // leaves in the object.
        ASSERT_FALSE(
            file.open(c.use == FileUse::Writing ? QIODevice::WriteOnly : QIODevice::ReadOnly))
            << c.path.toStdString();
        // The part in parentheses is taken from the file object, so the test holds whatever
        // wording or language Qt uses. Only the German reason is fixed here.
        EXPECT_EQ(german_file_error(file, c.use).toStdString(),
                  QStringLiteral("%1 (%2)").arg(c.reason, file.errorString()).toStdString());
    }
    const QString folder = dir.filePath(QStringLiteral("ordner"));
    try {
        write_file_atomically(folder, "{}");
        ADD_FAILURE() << "a folder was overwritten";
    } catch (const std::runtime_error &error) {
        // The comparison stops at the opening parenthesis, as Qt's text after it is not fixed. The
        // path is expected with the platform's own separators.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral("„%1“ konnte nicht gespeichert werden: unter "
                                                   "diesem Namen gibt es einen Ordner (")
                                        .arg(QDir::toNativeSeparators(folder))))
            << error.what();
    }
}

// Four codes have a reason of their own; ELOOP is expected to give the general wording. What
// strerror says follows in parentheses each time, so the system's language does not matter.
TEST(FileErrors, SayTheCLibrarysReasonsInGerman) {
    const std::pair<int, const char *> cases[] = {
        {ENOSPC, "der Speicherplatz reicht nicht aus"},
        {EACCES, "keine Berechtigung"},
        {EROFS, "der Datenträger ist schreibgeschützt"},
        {EIO, "der Datenträger meldet einen Fehler"},
        {ELOOP, "ein Fehler des Systems"},
    };
    for (const auto &[code, reason] : cases) {
        EXPECT_EQ(german_system_error(code).toStdString(),
                  std::string(reason) + " (" + std::strerror(code) + ")");
    }
    QTemporaryDir dir;
    try {
        // Creating, adding and closing all stand in the try block, so it does not matter which of
        // them reports the missing folder, as long as one throws.
        ZipWriter zip(dir.filePath(QStringLiteral("fehlt/sicherung.zip")));
        zip.add_bytes(QStringLiteral("a.txt"), "a", QDateTime::currentDateTime());
        zip.close();
        ADD_FAILURE() << "a zip file was written into a missing folder";
    } catch (const std::runtime_error &error) {
        // The reason names folder and file alike, unlike the wordings for a QFileDevice above,
        // which tell the two apart.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .contains(QStringLiteral(": den Ordner oder die Datei gibt es nicht (")))
            << error.what();
    }
}

}  // namespace
}  // namespace tarvello::io
