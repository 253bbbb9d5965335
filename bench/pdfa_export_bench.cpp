// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The e-invoice of an imported 20-page PDF, from the imported file to the
// written e-invoice: a PDF whose fonts are embedded (kept, only checked in
// the helper), the same text in an unembedded Helvetica (converted by
// Ghostscript and checked again), the conversion alone and Ghostscript alone
// on that file for comparison, and a PDF carrying a stream that inflates
// twice over to 1 GiB. Aims: the conversion at most 1.2 times Ghostscript
// alone; the inflating stream costs no more than its bytes.
#include "qt_bench_main.h"
#include "twenty_page_invoice.h"

#include "deflated_zeros.h"
#include "inflating_pdf.h"
#include "invoice_maps.h"
#include "raw_pdf.h"

#include "tarvello/zugferd_export/pdfa_conversion.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace tarvello;

// The twenty pages' lines set in Helvetica, which is not embedded.
QString unembedded_twenty_pages(const QString &path) {
    const QStringList lines = bench::invoice_lines(20 * 48);
    QList<QByteArray> objects = {"<< /Type /Catalog /Pages 2 0 R >>", QByteArray(),
                                 "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                 "/Encoding /WinAnsiEncoding >>"};
    QByteArray kids;
    for (int page = 0; page < 20; ++page) {
        QByteArray content = "BT /F1 9 Tf 12 TL 40 800 Td\n";
        for (int line = page * 48; line < (page + 1) * 48 && line < lines.size(); ++line) {
            QByteArray text = lines[line].toLatin1();
            text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
            content += "(" + text + ") '\n";
        }
        content += "ET";
        const int page_object = int(objects.size()) + 1;
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
                   "<< /F1 3 0 R >> >> /Contents " +
                       QByteArray::number(page_object + 1) + " 0 R >>"
                << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "\nendstream";
        kids += QByteArray::number(page_object) + " 0 R ";
    }
    objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count 20 >>";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(testing::raw_pdf(objects));
    return path;
}

// The twenty embedded-font pages with a stream of two Flate layers over 1 GiB
// of zeros hung off the catalog.
QString inflating_twenty_pages(const QString &path) {
    testing::write_with_inflating_stream(
        bench::twenty_pages().path,
        qCompress(testing::deflated_zeros(qint64(1) << 30), 9).mid(4).toStdString(), path);
    return path;
}

void export_imported(benchmark::State &state, const QString &source) {
    const facturx::DataMap map = testing::invoice_map({});
    QTemporaryDir out;
    for (auto _ : state) {
        QTemporaryDir work;
        const QString visible = zugferd_export::pdfa_visible_pdf(source, work.path());
        zugferd_export::write_zugferd_pdf(map, visible, out.filePath(QStringLiteral("e.pdf")));
    }
}

void BM_ExportImportedPdfKept(benchmark::State &state) {
    export_imported(state, bench::twenty_pages().path);
}

void BM_ExportImportedPdfConverted(benchmark::State &state) {
    QTemporaryDir folder;
    export_imported(state, unembedded_twenty_pages(folder.filePath(QStringLiteral("h.pdf"))));
}

// The conversion's share of the export: the helper's two checks and Ghostscript.
void BM_ConversionAlone(benchmark::State &state) {
    QTemporaryDir folder;
    const QString source = unembedded_twenty_pages(folder.filePath(QStringLiteral("h.pdf")));
    for (auto _ : state) {
        QTemporaryDir work;
        benchmark::DoNotOptimize(zugferd_export::pdfa_visible_pdf(source, work.path()));
    }
}

void BM_GhostscriptAlone(benchmark::State &state) {
    QTemporaryDir folder;
    const QString source = unembedded_twenty_pages(folder.filePath(QStringLiteral("h.pdf")));
    const QString gs = QStandardPaths::findExecutable(QStringLiteral("gs"));
    const QList<QByteArray> command =
        zugferd_export::ghostscript_command(gs, source, folder.path());
    QStringList arguments;
    for (const QByteArray &argument : command.mid(1)) {
        arguments << QFile::decodeName(argument);
    }
    for (auto _ : state) {
        QProcess process;
        process.start(gs, arguments);
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("gs failed");
        }
    }
}

void BM_ExportImportedPdfWithInflatingStream(benchmark::State &state) {
    QTemporaryDir folder;
    export_imported(state, inflating_twenty_pages(folder.filePath(QStringLiteral("b.pdf"))));
}

}  // namespace

BENCHMARK(BM_ExportImportedPdfKept)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportImportedPdfConverted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConversionAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostscriptAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportImportedPdfWithInflatingStream)->Unit(benchmark::kMillisecond);
QUITTORA_QT_BENCHMARK_MAIN();
