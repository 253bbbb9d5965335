// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "test_files.h"

#include "tarvello/store/settings_store.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace tarvello::testing {

// Tests that start from an empty settings store and an empty application data
// folder, emptied before the fixture's members (a window, say) are made.
class StoredDataTest : public ::testing::Test {
protected:
    StoredDataTest() {
        QSettings store = open_settings_store();
        store.clear();
        store.sync();
        QDir(app_data()).removeRecursively();
    }
    static QString app_data() {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    static QString archive() { return app_data() + QStringLiteral("/Rechnungsarchiv"); }
};

// A complete company profile in the store for the lifetime of a test.
class StoredCompany {
public:
    StoredCompany() {
        const std::pair<const char *, const char *> profile[] = {
            {"company_name", "Muster GmbH"}, {"street", "Musterweg 4"},
            {"postal_code", "12345"},        {"city", "Musterstadt"},
            {"country", "Deutschland"},      {"tax_number", "12/345/67890"},
            {"vat_id", "DE123456789"},
        };
        for (const auto &[key, value] : profile) {
            settings_.setValue(QStringLiteral("company/") + QString::fromLatin1(key),
                               QString::fromUtf8(value));
        }
        settings_.sync();
    }
    ~StoredCompany() {
        settings_.remove(QStringLiteral("company"));
        settings_.sync();
    }

private:
    QSettings settings_ = open_settings_store();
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
    QSettings store = open_settings_store();
    std::map<QString, QString> values;
    for (const QString &key : store.allKeys()) {
        values[key] = store.value(key).toString();
    }
    return values;
}

}  // namespace tarvello::testing
