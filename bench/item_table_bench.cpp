// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Filling the item table of a shown window with 900 and 20,000 positions, as a
// reopened invoice fills it (rows, totals, a repaint), against a plain
// QTableView over the same texts; and one quantity edit at 1,000 positions.
#include "qt_bench_main.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>

namespace {

using tarvello::InvoiceFields;
using tarvello::InvoiceRow;
using tarvello::MainWindow;

// Every fourth position at 7 %, the others taxed as the invoice.
InvoiceFields positions(int count) {
    InvoiceFields invoice;
    invoice.rows.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        InvoiceRow item;
        item.cells = {QString::number(row + 1), QStringLiteral("2"),
                      QStringLiteral("Stück"),  QStringLiteral("Leistung %1").arg(row + 1),
                      QStringLiteral("12,34"),  QStringLiteral("5 %"),
                      QStringLiteral("23,45")};
        if (row % 4 == 3) {
            item.tax_mode = tarvello::TAX_REDUCED;
        }
        invoice.rows.push_back(std::move(item));
    }
    return invoice;
}

void BM_FillWindowTable(benchmark::State &state) {
    MainWindow window;
    window.show();
    QApplication::processEvents();
    const InvoiceFields invoice = positions(static_cast<int>(state.range(0)));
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
    const InvoiceFields invoice = positions(static_cast<int>(state.range(0)));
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

void BM_QuantityEditAmongPositions(benchmark::State &state) {
    MainWindow window;
    window._write_form(positions(static_cast<int>(state.range(0))));
    window._update_totals_from_items();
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
}

}  // namespace

BENCHMARK(BM_FillWindowTable)->Arg(900)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPlainTableView)->Arg(900)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantityEditAmongPositions)->Arg(1000)->Unit(benchmark::kMicrosecond);
QUITTORA_QT_BENCHMARK_MAIN();
