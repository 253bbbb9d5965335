// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The backup of an archive of 20 MB and 200 MB against `zip -6 -r` of the same
// folder, and refreshing the shown archive list of 5,000 entries, each with the
// peak memory of a process of its own (ours: this program running that case
// alone). The archives are made in a temporary folder at start.
#include "qt_bench_main.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/backup_data.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

using namespace tarvello;
using bench::ChildRun;
using bench::report_fresh_process_peak;
using bench::run_child;

constexpr int kSourceBytes = 1 << 20;

// An entry as saving one leaves it: its entry file and a 1 MB source copy, half
// of it incompressible like a PDF's streams, half repetitive text.
void add_entry(const QString &archive, int number, std::mt19937 &random) {
    ArchiveEntry entry;
    entry.id = new_archive_id();
    entry.saved_at = QStringLiteral("2024-03-05T14:07:09");
    entry.invoice.fields = {{QStringLiteral("invoice_number"), QStringLiteral("RE-%1").arg(number)},
                            {QStringLiteral("buyer_name"), QStringLiteral("Müller & Söhne")}};
    for (int row = 0; row < 12; ++row) {
        InvoiceRow item;
        item.cells = QStringList{QString::number(row + 1), QStringLiteral("2"),
                                 QStringLiteral("Stunde"), QStringLiteral("Beratung vor Ort"),
                                 QStringLiteral("95,00"),  QString(),
                                 QStringLiteral("190,00")};
        entry.invoice.rows.push_back(item);
    }
    const QString folder = ensure_folder(archive + QLatin1Char('/') + *entry.id);
    write_archive_entry(folder, entry);
    QByteArray source;
    source.reserve(kSourceBytes);
    while (source.size() < kSourceBytes / 2) {
        const auto word = random();
        source.append(reinterpret_cast<const char *>(&word), sizeof word);
    }
    while (source.size() < kSourceBytes) {
        source.append("BT /F1 10 Tf 56 700 Td (Position ");
        source.append(QByteArray::number(static_cast<int>(random() % 1000)));
        source.append(" Beratung 95,00) Tj ET\n");
    }
    QFile file(folder + QStringLiteral("/Quelldatei.pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size()) {
        throw std::runtime_error("cannot write the benchmark archive");
    }
}

// The archive of about `megabytes` MB, made once per size.
QString archive_of(int megabytes) {
    static QTemporaryDir root;
    static std::map<int, QString> made;
    if (const auto found = made.find(megabytes); found != made.end()) {
        return found->second;
    }
    const QString archive = root.filePath(QStringLiteral("%1MB/Rechnungsarchiv").arg(megabytes));
    std::mt19937 random(megabytes);
    for (int number = 0; number < megabytes; ++number) {
        add_entry(archive, number, random);
    }
    return made[megabytes] = archive;
}

void BM_BackupOurs(benchmark::State &state) {
    const QString archive = archive_of(static_cast<int>(state.range(0)));
    QTemporaryDir out;
    for (auto _ : state) {
        write_data_backup(out.filePath(QStringLiteral("Sicherung.zip")),
                          {QByteArray("{}"), archive, QString()}, QDateTime::currentDateTime());
    }
    report_fresh_process_peak(state, QStringLiteral("BM_BackupOurs/%1").arg(state.range(0)));
    state.counters["archive_MB"] = static_cast<double>(state.range(0));
}

// `zip -6 -r -q` of the archive folder as its own process, with that process's peak memory.
void BM_BackupZipTool(benchmark::State &state) {
    const QString archive = archive_of(static_cast<int>(state.range(0)));
    QTemporaryDir out;
    const QByteArray target = QFile::encodeName(out.filePath(QStringLiteral("Sicherung.zip")));
    const QByteArray zip = QFile::encodeName(QStandardPaths::findExecutable(QStringLiteral("zip")));
    // zip stores the paths as given: run from the archive's parent folder, as a user would.
    const QString here = QDir::currentPath();
    QDir::setCurrent(QFileInfo(archive).absolutePath());
    double peak = 0;
    for (auto _ : state) {
        QFile::remove(QString::fromLocal8Bit(target));
        const ChildRun run = run_child(zip, {"-6", "-r", "-q", target, "Rechnungsarchiv"});
        if (!run.succeeded) {
            state.SkipWithError("zip failed; is Debian's zip installed?");
            break;
        }
        peak = std::max(peak, run.peak_mib);
    }
    QDir::setCurrent(here);
    state.counters["peak_MiB"] = peak;
    state.counters["archive_MB"] = static_cast<double>(state.range(0));
}

// The shown "Archiv" tab refreshed with 5,000 entries; every repetition starts
// from an archive of exactly that many.
void BM_ArchiveList(benchmark::State &state) {
    const QString archive = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                            QStringLiteral("/Rechnungsarchiv");
    QDir(archive).removeRecursively();
    for (int number = 0; number < state.range(0); ++number) {
        ArchiveEntry entry;
        entry.id = new_archive_id();
        entry.saved_at =
            QStringLiteral("2024-03-05T14:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'));
        entry.invoice.fields = {
            {QStringLiteral("invoice_number"), QStringLiteral("RE-%1").arg(number)},
            {QStringLiteral("invoice_date"), QStringLiteral("05.03.2024")},
            {QStringLiteral("buyer_name"), QStringLiteral("Müller & Söhne\nEinkauf")},
            {QStringLiteral("gross"), QStringLiteral("1.190,00")}};
        entry.invoice.rows.resize(3);
        write_archive_entry(ensure_folder(archive + QLatin1Char('/') + *entry.id), entry);
    }
    MainWindow window;
    window.show();
    window.build_all_tabs();
    window.main_tabs->setCurrentIndex(
        window.main_tabs->indexOf(window.archive_table->parentWidget()));
    for (auto _ : state) {
        window.refresh_archive();
        QApplication::processEvents();
    }
    report_fresh_process_peak(state, QStringLiteral("BM_ArchiveList/%1").arg(state.range(0)));
    if (window.archive_table->rowCount() != state.range(0)) {
        state.SkipWithError("not every entry was listed");
    }
}

}  // namespace

BENCHMARK(BM_BackupOurs)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupZipTool)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ArchiveList)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(5);
QUITTORA_QT_BENCHMARK_MAIN();
