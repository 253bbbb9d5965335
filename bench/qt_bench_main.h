// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// BENCHMARK_MAIN for benchmarks that need a QApplication: headless, and with a
// temporary HOME and XDG folders so that no run reads or writes the user's settings.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#define QUITTORA_QT_BENCHMARK_MAIN()                                                          \
    int main(int argc, char **argv) {                                                         \
        QTemporaryDir home;                                                                   \
        const QByteArray root = QFile::encodeName(home.path());                               \
        qputenv("HOME", root);                                                                \
        for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) { \
            qputenv(variable, root);                                                          \
        }                                                                                     \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                              \
        QApplication app(argc, argv);                                                         \
        QApplication::setApplicationName(QStringLiteral("Quittora"));                         \
        benchmark::Initialize(&argc, argv);                                                   \
        benchmark::RunSpecifiedBenchmarks();                                                  \
        benchmark::Shutdown();                                                                \
        return 0;                                                                             \
    }
