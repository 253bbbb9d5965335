// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The customer list is written after every change and read at every table
// refresh and every pick: its JSON text both ways, and the picker's whole read
// through the settings store, for lists of 10 to 10,000 customers; a foreign
// record with thousands of keys; showing the "Kunden" table afresh (store file
// read again, rows in view fitted to multi-line cells) for 1,000 to 100,000
// customers, a 50 MB list and a 50 MB address, with the peak memory of each;
// and one "Kunde anlegen" with 10,000 customers stored.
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

#include <fstream>
#include <memory>
#include <string>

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

// A memory figure of the process in MiB: "VmRSS:" now, "VmHWM:" the peak
// since the last reset_peak_memory().
double memory_mib(const std::string &field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return 0;
}
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Reports the peak memory of the timed part: in all, and above what was in use before it.
class PeakMemory {
public:
    PeakMemory() : before_(memory_mib("VmRSS:")) { reset_peak_memory(); }
    void report(benchmark::State &state) const {
        const double peak = memory_mib("VmHWM:");
        state.counters["peak_MiB"] = peak;
        state.counters["added_MiB"] = peak - before_;
    }

private:
    double before_;
};

// Stores `records` as the customer list and shows the "Kunden" tab.
struct ShownCustomers {
    explicit ShownCustomers(const tarvello::RecordList &records,
                            std::unique_ptr<tarvello::Dialogs> dialogs = nullptr)
        : window(std::move(dialogs)) {
        window.settings.setValue(QStringLiteral("customers/records"),
                                 tarvello::records_to_json(records));
        window.settings.sync();
        window.show();
        window.main_tabs->setCurrentIndex(
            window.main_tabs->indexOf(window.customers_table->parentWidget()));
        QApplication::processEvents();
    }
    ~ShownCustomers() { window.settings.remove(QStringLiteral("customers/records")); }

    // What a start does: the store file is read again (a newer time stamp makes
    // the store forget what it read), the list parsed, the table filled and painted.
    void show_afresh() {
        QFile(window.settings.fileName())
            .setFileTime(QDateTime::currentDateTime().addSecs(++touches),
                         QFileDevice::FileModificationTime);
        window.refresh_customer_table();
        QApplication::processEvents();
    }

    tarvello::MainWindow window;
    int touches = 0;
};

void show_customers(benchmark::State &state, const tarvello::RecordList &records) {
    ShownCustomers shown(records);
    const PeakMemory memory;
    for (auto _ : state) {
        shown.show_afresh();
    }
    memory.report(state);
    state.SetItemsProcessed(state.iterations() * std::int64_t(records.size()));
}

void BM_ShowCustomers(benchmark::State &state) {
    show_customers(state, customers(int(state.range(0))));
}
BENCHMARK(BM_ShowCustomers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A list of 50 MB: 96,732 customers with an address of about 450 characters.
void BM_ShowFiftyMegabyteList(benchmark::State &state) {
    tarvello::RecordList records = customers(96732);
    for (tarvello::Record &record : records) {
        record.set(QStringLiteral("address"),
                   record.value(QStringLiteral("address")) + QString(430, QLatin1Char('x')));
    }
    show_customers(state, records);
}
BENCHMARK(BM_ShowFiftyMegabyteList)->Iterations(3)->Unit(benchmark::kMillisecond);

// One customer whose address alone is 50 MB, in lines of 60 characters.
void BM_ShowFiftyMegabyteAddress(benchmark::State &state) {
    tarvello::RecordList records = customers(1);
    QString line(59, QLatin1Char('x'));
    line += QLatin1Char('\n');
    records[0].set(QStringLiteral("address"), line.repeated(50 * 1024 * 1024 / 60));
    show_customers(state, records);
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
    const PeakMemory memory;
    for (auto _ : state) {
        shown.window.add_customer();
        QApplication::processEvents();
        state.PauseTiming();
        shown.window.settings.setValue(QStringLiteral("customers/records"),
                                       tarvello::records_to_json(records));
        shown.window.settings.sync();
        state.ResumeTiming();
    }
    memory.report(state);
}
BENCHMARK(BM_AddCustomer)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN();
