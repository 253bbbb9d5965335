// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Starting Quittora as the user does, as a whole process from exec to its
// painted window (library loading, settings store and every tab included),
// with an empty store and with 10,000 stored customers, against a bare
// QMainWindow of the same size with and without one label. Each case reports
// the peak memory of its process. The programs end themselves once painted
// (QUITTORA_QUIT_WHEN_SHOWN); each start has its own empty HOME.
#include "child_process.h"
#include "customer_list.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using tarvello::bench::ChildRun;

// A HOME of its own whose settings store holds `customer_count` customers.
class Home {
public:
    explicit Home(int customer_count) {
        if (customer_count > 0) {
            QSettings store(dir_.filePath(QStringLiteral("Vermarin/Tarvello.conf")),
                            QSettings::IniFormat);
            store.setValue(QStringLiteral("customers/records"),
                           tarvello::records_to_json(tarvello::bench::customers(customer_count)));
        }
    }

    QList<QByteArray> environment() const {
        const QByteArray root = QFile::encodeName(dir_.path());
        return {"HOME=" + root,
                "XDG_CONFIG_HOME=" + root,
                "XDG_DATA_HOME=" + root,
                "XDG_CACHE_HOME=" + root,
                "QT_QPA_PLATFORM=" + qgetenv("QT_QPA_PLATFORM"),
                "QUITTORA_QUIT_WHEN_SHOWN=1"};
    }

private:
    QTemporaryDir dir_;
};

void start(benchmark::State &state, const QByteArray &program, const QList<QByteArray> &arguments,
           int customer_count) {
    const Home home(customer_count);
    double peak = 0;
    for (auto _ : state) {
        const ChildRun run = tarvello::bench::run_child(program, arguments, home.environment());
        if (!run.succeeded) {
            state.SkipWithError("the program did not start");
            return;
        }
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
}

void BM_StartBareWindow(benchmark::State &state) { start(state, QUITTORA_BARE_WINDOW, {}, 0); }
void BM_StartBareWindowWithLabel(benchmark::State &state) {
    start(state, QUITTORA_BARE_WINDOW, {"label"}, 0);
}
void BM_StartQuittora(benchmark::State &state) {
    start(state, QUITTORA_PROGRAM, {}, int(state.range(0)));
}

}  // namespace

BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartBareWindowWithLabel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartQuittora)->Arg(0)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv) {
    // Headless unless told otherwise, as the other benchmarks.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
