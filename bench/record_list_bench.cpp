// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The customer list is written after every change and read at every table
// refresh and every pick: its JSON text both ways, and the picker's whole read
// through the settings store, for lists of 10 to 10,000 customers; a foreign
// record with thousands of keys; refreshing the shown "Kunden" table (store
// file read again, rows in view fitted to multi-line cells) for 1,000 to
// 100,000 customers, a 50 MB list and a 50 MB address; and one "Kunde anlegen"
// with 10,000 customers stored; each of the last with the peak memory of a
// fresh process running it alone. A start with 10,000 customers, as the user
// waits for it, is startup_bench's.
#include "customer_list.h"
#include "qt_bench_main.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/record_json.h"
#include "tarvello/store/settings_store.h"

#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>

#include <memory>

namespace {

using tarvello::bench::customers;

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
    QSettings settings = tarvello::open_settings_store();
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

// Stores `records` as the customer list and shows the "Kunden" tab.
struct ShownCustomers {
    explicit ShownCustomers(const tarvello::RecordList &records,
                            std::unique_ptr<tarvello::Dialogs> dialogs = nullptr)
        : window(std::move(dialogs)) {
        window.settings.setValue(QStringLiteral("customers/records"),
                                 tarvello::records_to_json(records));
        window.settings.sync();
        window.show();
        window.build_all_tabs();
        window.main_tabs->setCurrentIndex(
            window.main_tabs->indexOf(window.customers_table->parentWidget()));
        QApplication::processEvents();
    }
    ~ShownCustomers() { window.settings.remove(QStringLiteral("customers/records")); }

    // What a refresh of the shown table does: the store file is read again (a newer
    // time stamp makes the store forget what it read), the list parsed, the table
    // filled and painted.
    void refresh_shown() {
        QFile(window.settings.fileName())
            .setFileTime(QDateTime::currentDateTime().addSecs(++touches),
                         QFileDevice::FileModificationTime);
        window.refresh_customer_table();
        QApplication::processEvents();
    }

    tarvello::MainWindow window;
    int touches = 0;
};

void show_customers(benchmark::State &state, const tarvello::RecordList &records,
                    const QString &name) {
    ShownCustomers shown(records);
    for (auto _ : state) {
        shown.refresh_shown();
    }
    tarvello::bench::report_fresh_process_peak(state, name);
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

void BM_ShowCustomers(benchmark::State &state) {
    show_customers(state, customers(int(state.range(0))),
                   QStringLiteral("BM_ShowCustomers/%1").arg(state.range(0)));
}
BENCHMARK(BM_ShowCustomers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A list of 50 MB: 96,732 customers with an address of about 450 characters.
void BM_ShowFiftyMegabyteList(benchmark::State &state) {
    tarvello::RecordList records = customers(96732);
    for (tarvello::Record &record : records) {
        record.set(QStringLiteral("address"),
                   record.value(QStringLiteral("address")) + QString(430, QLatin1Char('x')));
    }
    show_customers(state, records, QStringLiteral("BM_ShowFiftyMegabyteList"));
}
BENCHMARK(BM_ShowFiftyMegabyteList)->Iterations(3)->Unit(benchmark::kMillisecond);

// One customer whose address alone is 50 MB, in lines of 60 characters.
void BM_ShowFiftyMegabyteAddress(benchmark::State &state) {
    tarvello::RecordList records = customers(1);
    QString line(59, QLatin1Char('x'));
    line += QLatin1Char('\n');
    records[0].set(QStringLiteral("address"), line.repeated(50 * 1024 * 1024 / 60));
    show_customers(state, records, QStringLiteral("BM_ShowFiftyMegabyteAddress"));
}
BENCHMARK(BM_ShowFiftyMegabyteAddress)->Iterations(3)->Unit(benchmark::kMillisecond);

// Answers the record dialog of "Kunde anlegen" with a name, as a user would.
class NamingDialogs : public tarvello::Dialogs {
public:
    int exec(QDialog &dialog) override {
        dialog.findChild<QPlainTextEdit *>(QStringLiteral("name"))
            ->setPlainText(QStringLiteral("Neukunde"));
        return QDialog::Accepted;
    }
};

// "Kunde anlegen" with 10,000 customers stored: re-read, append, write, show.
void BM_AddCustomer(benchmark::State &state) {
    const tarvello::RecordList records = customers(int(state.range(0)));
    ShownCustomers shown(records, std::make_unique<NamingDialogs>());
    for (auto _ : state) {
        shown.window.add_customer();
        QApplication::processEvents();
        state.PauseTiming();
        shown.window.settings.setValue(QStringLiteral("customers/records"),
                                       tarvello::records_to_json(records));
        shown.window.settings.sync();
        state.ResumeTiming();
    }
    tarvello::bench::report_fresh_process_peak(
        state, QStringLiteral("BM_AddCustomer/%1").arg(state.range(0)));
}
BENCHMARK(BM_AddCustomer)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN();
