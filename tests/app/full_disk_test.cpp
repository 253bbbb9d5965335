// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tarvello {
namespace {

// The window's writes on a full disk, in a child with its own small tmpfs.
TEST(FullDisk, EveryWriteOfTheWindowOnAFullDiskLeavesEveryFileAndShowsTheFailure) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a tmpfs in a private mount namespace needs root";
    }
    QProcess child;
    // unshare reports its own errors on stderr, so both channels are merged to let the checks
    // below find those messages as well as the child's test report.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                 QStringLiteral("private"), QStringLiteral(FULL_DISK_CHILD)});
    if (!child.waitForStarted()) {
        GTEST_SKIP() << "unshare cannot be started: " << child.errorString().toStdString();
    }
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString output = QString::fromUtf8(child.readAll());
    // Here unshare itself ran but could not start the child. Its nonzero exit code would fail the
    // checks below, so this case has to be sorted out first.
    if (output.startsWith(QStringLiteral("unshare:"))) {
        GTEST_SKIP() << "no private mount namespace here: " << output.toStdString();
    }
    // GoogleTest exits with 0 after a skip but counts no passed test, so a skipped child would
    // otherwise fail the last check.
    if (output.contains(QStringLiteral("[  SKIPPED ]"))) {
        GTEST_SKIP() << output.toStdString();
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // An exit code of 0 also comes from a run without tests.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << output.toStdString();
}

}  // namespace
}  // namespace tarvello
