// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Constructing and showing the main window against a bare QMainWindow with a
// tab widget and a menu bar, in a process that is already running: the
// window's own share of a start. The whole start as the user waits for it,
// process and libraries included, is startup_bench's.
#include "qt_bench_main.h"
#include "tarvello/app/mainwindow.h"

#include <QMenuBar>
#include <QTabWidget>

namespace {

void BM_MainWindowShown(benchmark::State &state) {
    for (auto _ : state) {
        tarvello::MainWindow window;
        window.show();
        QApplication::processEvents();
    }
}

void BM_BareMainWindowShown(benchmark::State &state) {
    for (auto _ : state) {
        QMainWindow window;
        window.setCentralWidget(new QTabWidget);
        window.menuBar()->addMenu(QStringLiteral("Darstellung"));
        window.resize(1000, 900);
        window.show();
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_MainWindowShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareMainWindowShown)->Unit(benchmark::kMillisecond);
QUITTORA_QT_BENCHMARK_MAIN();
