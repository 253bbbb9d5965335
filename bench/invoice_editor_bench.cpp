// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The invoice editor under load: one quantity edit with its line total, totals
// and warning refresh in a shown window of 100 and 1000 positions (the cost must
// grow no faster than the rows), and a new invoice against building the window.
#include "qt_bench_main.h"
#include "sample_positions.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QTableWidget>

namespace {

using tarvello::MainWindow;

// Fills the table the way a reopened invoice does: every row written whole,
// then one totals update.
void fill_positions(MainWindow &window, int count) {
    window._write_form(tarvello::bench::sample_positions(count));
    window._update_totals_from_items();
}

void BM_QuantityEdit(benchmark::State &state) {
    MainWindow window;
    fill_positions(window, static_cast<int>(state.range(0)));
    window.show();
    QApplication::processEvents();
    QTableWidgetItem *quantity =
        window.items_table->item(static_cast<int>(state.range(0) / 2), tarvello::COL_QUANTITY);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        quantity->setText(flip ? QStringLiteral("3") : QStringLiteral("2"));
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}

void BM_NewInvoice(benchmark::State &state) {
    MainWindow window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.new_invoice();
        QApplication::processEvents();
    }
}

void BM_ConstructWindow(benchmark::State &state) {
    for (auto _ : state) {
        MainWindow window;
        window.show();
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_QuantityEdit)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
BENCHMARK(BM_NewInvoice)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConstructWindow)->Unit(benchmark::kMillisecond);
QUITTORA_QT_BENCHMARK_MAIN();
