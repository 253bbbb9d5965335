// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/shipped_data.h"
#include "tarvello/app/app_main.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

TEST(ShippedData, BuildFolderUsesAssetsBesideTheProgramAnInstalledCopyItsPrefix) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("build/run_app/assets")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/share/quittora")));

    // The argument is the folder holding the program. The result is compared as text, so the
    // installed case must give prefix/share/quittora and not a path that still contains "bin/..".
    EXPECT_EQ(shipped_data_directory(dir.filePath(QStringLiteral("build/run_app"))),
              dir.filePath(QStringLiteral("build/run_app/assets")));
    EXPECT_EQ(shipped_data_directory(dir.filePath(QStringLiteral("prefix/bin"))),
              dir.filePath(QStringLiteral("prefix/share/quittora")));
}

TEST(ShippedData, ApplicationIconComesInTheInstalledSizes) {
    const QIcon icon = application_icon();
    // The sizes are compared as a list, so their order counts too.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{48, 48}, {128, 128}, {256, 256}}));
    // Fetching a pixmap makes the icon deliver real image data, which the list of sizes alone
    // would not prove.
    EXPECT_FALSE(icon.pixmap(256).toImage().isNull());
}

}  // namespace
}  // namespace tarvello
