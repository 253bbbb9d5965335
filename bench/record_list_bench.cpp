// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The customer list is written after every change and read at every table
// refresh and every pick: its JSON text both ways, and the picker's whole read
// through the settings store, for lists of 10 to 10,000 customers; a foreign
// record with thousands of keys; and the refresh of the shown "Kunden" table
// with its rows fitted to multi-line cells.
#include "qt_bench_main.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/record_json.h"

#include <QSettings>

namespace {

tarvello::RecordList customers(int count) {
    tarvello::RecordList records;
    for (int i = 0; i < count; ++i) {
        records.push_back(tarvello::Record{{
            {QStringLiteral("name"), QStringLiteral("Bäckerei Müller %1\nFiliale Süd").arg(i)},
            {QStringLiteral("address"), QStringLiteral("Hauptstraße %1\n50667 Köln").arg(i)},
            {QStringLiteral("tax"), QStringLiteral("214/5678/%1").arg(i)},
            {QStringLiteral("vat_id"), QStringLiteral("DE%1").arg(100000000 + i)},
            {QStringLiteral("email"), QStringLiteral("kunde%1@example.de").arg(i)},
            {QStringLiteral("payment"), QStringLiteral("14 Tage netto")},
        }});
    }
    return records;
}

void BM_WriteRecordList(benchmark::State &state) {
    const tarvello::RecordList records = customers(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvello::records_to_json(records));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteRecordList)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_ReadRecordList(benchmark::State &state) {
    const QString text = tarvello::records_to_json(customers(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvello::records_from_json(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRecordList)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// A stored list this program never writes: one record with very many keys.
void BM_ReadRecordWithManyKeys(benchmark::State &state) {
    QStringList entries;
    for (int i = 0; i < state.range(0); ++i) {
        entries << QStringLiteral("\"key%1\": \"Wert\"").arg(i);
    }
    const QString text =
        QStringLiteral("[{") + entries.join(QStringLiteral(", ")) + QStringLiteral("}]");
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvello::records_from_json(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRecordWithManyKeys)
    ->RangeMultiplier(10)
    ->Range(100, 10000)
    ->Unit(benchmark::kMillisecond);

// What a picker or a table refresh does: sync the store, read the value, parse it.
void BM_ReadRecordListFromSettings(benchmark::State &state) {
    QSettings settings(QStringLiteral("Vermarin"), QStringLiteral("Tarvello"));
    settings.setValue(QStringLiteral("customers/records"),
                      tarvello::records_to_json(customers(int(state.range(0)))));
    settings.sync();
    for (auto _ : state) {
        settings.sync();
        benchmark::DoNotOptimize(tarvello::records_from_json(
            settings.value(QStringLiteral("customers/records")).toString()));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRecordListFromSettings)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond);

void BM_RefreshCustomerTable(benchmark::State &state) {
    tarvello::MainWindow window;
    window.settings.setValue(QStringLiteral("customers/records"),
                             tarvello::records_to_json(customers(int(state.range(0)))));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.refresh_customer_table();
        QApplication::processEvents();
    }
    window.settings.remove(QStringLiteral("customers/records"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshCustomerTable)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN();
