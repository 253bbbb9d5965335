// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Filling the item table of a shown window with 900 and 20,000 positions, as a
// reopened invoice fills it (rows, totals, a repaint), against a plain
// QTableView over the same texts. One cell edit among 1,000 positions is
// BM_QuantityEdit of invoice_editor_bench.
#include "qt_bench_main.h"
#include "sample_positions.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

namespace {

using tarvello::InvoiceFields;
using tarvello::InvoiceRow;
using tarvello::MainWindow;

void BM_FillWindowTable(benchmark::State &state) {
    MainWindow window;
    window.show();
    QApplication::processEvents();
    const InvoiceFields invoice =
        tarvello::bench::sample_positions(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window._write_form(invoice);
        window._update_totals_from_items();
        QApplication::processEvents();
    }
}

void BM_FillPlainTableView(benchmark::State &state) {
    MainWindow sized;  // the plain view gets the size of the window's table
    sized.show();
    QApplication::processEvents();
    QStandardItemModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(sized.items_table->size());
    view.show();
    QApplication::processEvents();
    const InvoiceFields invoice =
        tarvello::bench::sample_positions(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        model.setRowCount(0);
        model.setColumnCount(tarvello::ITEM_TABLE_COLUMN_COUNT);
        for (const InvoiceRow &row : invoice.rows) {
            QList<QStandardItem *> cells;
            for (const QString &text : row.cells) {
                cells << new QStandardItem(text);
            }
            cells << new QStandardItem(QStringLiteral("19 %"));
            model.appendRow(cells);
        }
        QApplication::processEvents();
    }
}

}  // namespace

BENCHMARK(BM_FillWindowTable)->Arg(900)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPlainTableView)->Arg(900)->Arg(20000)->Unit(benchmark::kMillisecond);
QUITTORA_QT_BENCHMARK_MAIN();
