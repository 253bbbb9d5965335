// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The whole import into the window, from the file to the filled form, for the
// 20-page invoice; the bare read of the same file is BM_ExtractInvoicePdf20Pages
// of import_bench.
#include "tarvello/app/mainwindow.h"

#include "qt_bench_main.h"
#include "twenty_page_invoice.h"

#include <QTableWidget>

#include <memory>

namespace {

// Any box the import would show ends the run instead of waiting for a click.
class FailingDialogs : public tarvello::Dialogs {
public:
    explicit FailingDialogs(QString *failure) : failure_(failure) {}
    void critical(QWidget *, const QString &, const QString &text) override { *failure_ = text; }
    void warning(QWidget *, const QString &, const QString &text) override { *failure_ = text; }

private:
    QString *failure_;
};

void BM_ImportIntoWindow20Pages(benchmark::State &state) {
    const QString path = tarvello::bench::twenty_pages().path;
    QString failure;
    tarvello::MainWindow window(std::make_unique<FailingDialogs>(&failure));
    window.show();
    for (auto _ : state) {
        window._start_import(path);
        QApplication::processEvents();
    }
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
    }
    state.counters["rows"] = window.items_table->rowCount();
}
BENCHMARK(BM_ImportIntoWindow20Pages)->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN();
