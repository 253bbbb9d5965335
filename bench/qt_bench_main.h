// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// BENCHMARK_MAIN for benchmarks that need a QApplication: headless, and with a
// temporary HOME and XDG folders so that no run reads or writes the user's settings.
#include "child_process.h"
#include "temporary_home.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace tarvello::bench {

// Reports as "peak_MiB" the peak memory of this program running only the
// case `name` (with its arguments, as "BM_BackupOurs/20"), started afresh:
// what that case needs, not what the cases before it left behind.
inline void report_fresh_process_peak(benchmark::State &state, const QString &name) {
    if (qEnvironmentVariableIsSet("QUITTORA_BENCH_FRESH")) {
        return;  // this is the fresh run
    }
    state.counters["peak_MiB"] =
        run_child(QFile::encodeName(QCoreApplication::applicationFilePath()),
                  {"--benchmark_filter=^" + name.toUtf8() + "(/|$)", "--benchmark_min_time=0"},
                  {"QUITTORA_BENCH_FRESH=1"})
            .peak_mib;
}

// The benchmarks' main: a QApplication, then every case asked for.
inline int run_qt_benchmarks(int argc, char **argv) {
    QTemporaryDir home;
    tarvello::use_temporary_home(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quittora"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tarvello::bench

#define QUITTORA_QT_BENCHMARK_MAIN() \
    int main(int argc, char **argv) { return tarvello::bench::run_qt_benchmarks(argc, argv); }
