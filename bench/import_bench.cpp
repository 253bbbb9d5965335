// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The import's speed: the recognisers on invoice texts of growing length
// (time must grow linearly); reading a 20-page PDF through the worker process,
// in this process, and with `pdftotext -layout`; and the whole extract-invoice
// program against `pdftotext -layout` on a real invoice (ICC colour, embedded
// fonts) of 2 pages, with its e-invoice and as page text only, and, made of
// 31 copies, of 62 pages, each with the peak memory of its process.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/pdf_reader.h"

#include "child_process.h"
#include "qt_bench_main.h"
#include "twenty_page_invoice.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using tarvello::bench::invoice_lines;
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

// The real invoice as it is (2 pages, its e-invoice attached), and its pages
// copied by qpdf, which leaves the attachment behind: once (2 pages of page
// text only) and 31 times (62 pages). Made once.
QString real_invoice(int pages, bool with_einvoice) {
    static QTemporaryDir dir;
    const QString sample = QStringLiteral(QUITTORA_BENCH_DATA "/EN16931_Einfach.pdf");
    if (with_einvoice) {
        return sample;
    }
    const QString path = dir.filePath(QStringLiteral("rechnung-%1.pdf").arg(pages));
    if (!QFile::exists(path)) {
        QStringList arguments = {QStringLiteral("--empty"), QStringLiteral("--pages")};
        for (int copy = 0; copy < pages / 2; ++copy) {
            arguments << sample;
        }
        arguments << QStringLiteral("--") << path;
        QProcess::execute(QStringLiteral("qpdf"), arguments);
    }
    return path;
}

// Runs `program` on the real invoice of range(0) pages, with its e-invoice
// where range(1) is 1, as a process of its own.
void run_on_real_invoice(benchmark::State &state, const QString &program,
                         const QStringList &arguments) {
    const QString pdf = real_invoice(int(state.range(0)), state.range(1) == 1);
    if (program.isEmpty() || !QFile::exists(pdf)) {
        state.SkipWithError("pdftotext or qpdf is not installed");
        return;
    }
    QList<QByteArray> words;
    for (const QString &argument : arguments) {
        words << QFile::encodeName(argument == QLatin1String("PDF") ? pdf : argument);
    }
    double peak = 0;
    for (auto _ : state) {
        const tarvello::bench::ChildRun run =
            tarvello::bench::run_child(QFile::encodeName(program), words);
        if (!run.succeeded) {
            state.SkipWithError("the program failed");
            return;
        }
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
}

// The real invoice with its e-invoice, as page text only, and 31 times over.
void real_invoice_cases(benchmark::internal::Benchmark *cases) {
    cases->ArgNames({"pages", "einvoice"})
        ->Args({2, 1})
        ->Args({2, 0})
        ->Args({62, 0})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

QString pdftotext() { return QStandardPaths::findExecutable(QStringLiteral("pdftotext")); }

// The yardstick: Poppler's own command-line tool on the same file.
void BM_PdftotextLayout20Pages(benchmark::State &state) {
    const QByteArray path = QFile::encodeName(twenty_pages().path);
    for (auto _ : state) {
        if (!tarvello::bench::run_child(QFile::encodeName(pdftotext()), {"-layout", path, "-"})
                 .succeeded) {
            state.SkipWithError("pdftotext is not installed");
            return;
        }
    }
}
BENCHMARK(BM_PdftotextLayout20Pages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExtractInvoiceProgram(benchmark::State &state) {
    run_on_real_invoice(state, QStringLiteral(QUITTORA_EXTRACT_INVOICE), {QStringLiteral("PDF")});
}
BENCHMARK(BM_ExtractInvoiceProgram)->Apply(real_invoice_cases);

void BM_PdftotextLayout(benchmark::State &state) {
    run_on_real_invoice(state, pdftotext(),
                        {QStringLiteral("-layout"), QStringLiteral("PDF"), QStringLiteral("-")});
}
BENCHMARK(BM_PdftotextLayout)->Apply(real_invoice_cases);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN()
