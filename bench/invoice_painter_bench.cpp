// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Painting an invoice of 50 and 500 positions into a PDF file, as the export
// does: the time should grow linearly with the positions.
#include "qt_bench_main.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QTableWidget>
#include <QTemporaryDir>

namespace {

void BM_PaintInvoiceToPdfFile(benchmark::State &state) {
    tarvello::MainWindow window;
    const int positions = static_cast<int>(state.range(0));
    window.items_table->setRowCount(positions);
    for (int row = 0; row < positions; ++row) {
        const QString number = QString::number(row + 1);
        window._write_item_row(
            row, {{number, QStringLiteral("2"), QStringLiteral("Stück"),
                   QStringLiteral("Artikel ") + number + QStringLiteral(" mit einer Beschreibung"),
                   QStringLiteral("12,50"), QString(), QStringLiteral("25,00")},
                  QString(),
                  true,
                  std::nullopt});
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("rechnung.pdf"));
    for (auto _ : state) {
        window._paint_invoice_to_pdf_file(path);
    }
    state.counters["positions"] = positions;
}

}  // namespace

BENCHMARK(BM_PaintInvoiceToPdfFile)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
QUITTORA_QT_BENCHMARK_MAIN();
