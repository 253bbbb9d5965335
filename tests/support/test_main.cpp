// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The main of every test program: the process gets its own empty HOME, XDG and
// temporary folders, so no test reads or writes the real user's settings or
// data, and what a test or a tool it runs leaves behind goes with the process;
// Qt runs headless. It is built three times, with the least application object a
// suite needs: window-free suites never link Qt Widgets.
#if defined(QUITTORA_TEST_CORE_APPLICATION)
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif defined(QUITTORA_TEST_GUI_APPLICATION)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
    QTemporaryDir home;
    if (!home.isValid()) {
        return 2;
    }
    const QByteArray root = QFile::encodeName(home.path());
    const char *const folders[][2] = {
        {"XDG_CONFIG_HOME", "/config"},  {"XDG_DATA_HOME", "/data"},
        {"XDG_CACHE_HOME", "/cache"},    {"XDG_STATE_HOME", "/state"},
        {"XDG_RUNTIME_DIR", "/runtime"}, {"TMPDIR", "/tmp"},
    };
    qputenv("HOME", root);
    for (const auto &[variable, folder] : folders) {
        QDir().mkpath(QString::fromUtf8(root + folder));
        qputenv(variable, root + folder);
    }
    QFile::setPermissions(QString::fromUtf8(root + "/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");

    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("Quittora"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
