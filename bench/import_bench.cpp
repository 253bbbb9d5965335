// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The import's speed: the recognisers on invoice texts of growing length
// (time must grow linearly); reading a 20-page PDF through the worker process,
// in this process, and with `pdftotext -layout`; and the whole extract-invoice
// program on a 62-page PDF against `pdftotext -layout` on it.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/pdf_reader.h"

#include "qt_bench_main.h"
#include "twenty_page_invoice.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using tarvello::bench::invoice_lines;
using tarvello::bench::sixty_two_pages;
using tarvello::bench::twenty_pages;
using tarvello::parser::extract_invoice;
using tarvello::parser::extract_text;

void BM_ExtractText(benchmark::State &state) {
    const QString text = invoice_lines(int(state.range(0))).join(QLatin1Char('\n'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_text(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExtractText)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Texts made to make patterns backtrack: long digit runs and thousands
// chains, blank runs after labels, keywords repeated along one line. Time
// must grow linearly with the length here too.
void BM_ExtractTextHostile(benchmark::State &state) {
    const int size = int(state.range(0));
    const QString text =
        QStringList{
            QStringLiteral("Beratung 1") + QStringLiteral(".000").repeated(size / 4),
            QStringLiteral("1").repeated(size),
            QStringLiteral("Rechnungsdatum") + QStringLiteral(" :\t").repeated(size / 3),
            QStringLiteral("bitte überweisen ").repeated(size / 17),
            QStringLiteral("USt 19 ").repeated(size / 7),
            QStringLiteral("Pos.\n1. ") + QStringLiteral("2 x 1,00 € ").repeated(size / 11),
        }
            .join(QLatin1Char('\n'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_text(text));
    }
    state.SetComplexityN(size);
}
BENCHMARK(BM_ExtractTextHostile)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ExtractInvoicePdf20Pages(benchmark::State &state) {
    const QString path = twenty_pages().path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_invoice(path));
    }
}
BENCHMARK(BM_ExtractInvoicePdf20Pages)->Unit(benchmark::kMillisecond);

// The same read without the worker process.
void BM_ExtractInvoicePdf20PagesInProcess(benchmark::State &state) {
    const QByteArray path = QFile::encodeName(twenty_pages().path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_text(tarvello::parser::pdf_file_text(path)));
    }
}
BENCHMARK(BM_ExtractInvoicePdf20PagesInProcess)->Unit(benchmark::kMillisecond);

// Runs `program` with `arguments` to its end, its output read and dropped.
void run_to_end(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    benchmark::DoNotOptimize(process.readAllStandardOutput());
}

// The yardstick: Poppler's own command-line tool on the same file.
void BM_PdftotextLayout20Pages(benchmark::State &state) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        state.SkipWithError("pdftotext is not installed");
        return;
    }
    const QString path = twenty_pages().path;
    for (auto _ : state) {
        run_to_end(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    }
}
BENCHMARK(BM_PdftotextLayout20Pages)->Unit(benchmark::kMillisecond);

void BM_ExtractInvoiceProgram62Pages(benchmark::State &state) {
    const QString path = sixty_two_pages().path;
    for (auto _ : state) {
        run_to_end(QStringLiteral(QUITTORA_EXTRACT_INVOICE), {path});
    }
}
BENCHMARK(BM_ExtractInvoiceProgram62Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdftotextLayout62Pages(benchmark::State &state) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        state.SkipWithError("pdftotext is not installed");
        return;
    }
    const QString path = sixty_two_pages().path;
    for (auto _ : state) {
        run_to_end(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
    }
}
BENCHMARK(BM_PdftotextLayout62Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN()
