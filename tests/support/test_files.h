// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::testing {

// A temporary folder for the files a test makes; removed with the test.
class TestFiles {
protected:
    // Writes `data` to the file `name` in the folder and gives its path.
    QString write(const QString &name, const QByteArray &data) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    QTemporaryDir dir;
};

}  // namespace tarvello::testing
