// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <map>

namespace tarvello::testing {

// Tests that start from an empty settings store and an empty application data
// folder, emptied before the fixture's members (a window, say) are made.
class StoredDataTest : public ::testing::Test {
protected:
    StoredDataTest() {
        QSettings store(QStringLiteral("Vermarin"), QStringLiteral("Tarvello"));
        store.clear();
        store.sync();
        QDir(app_data()).removeRecursively();
    }
    static QString app_data() {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    static QString archive() { return app_data() + QStringLiteral("/Rechnungsarchiv"); }
};

// Every file below `folder` by its relative path, with its bytes.
inline std::map<QString, QByteArray> folder_snapshot(const QString &folder) {
    std::map<QString, QByteArray> files;
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        QFile file(walk.next());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

// Every key of the settings store with its value as text.
inline std::map<QString, QString> settings_snapshot() {
    QSettings store(QStringLiteral("Vermarin"), QStringLiteral("Tarvello"));
    std::map<QString, QString> values;
    for (const QString &key : store.allKeys()) {
        values[key] = store.value(key).toString();
    }
    return values;
}

inline void write_file(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

inline QByteArray read_file(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tarvello::testing
