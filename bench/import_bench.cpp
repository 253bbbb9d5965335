// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The import's speed: the recognisers on invoice texts of growing length
// (time must grow linearly), and reading a 20-page PDF against running
// `pdftotext -layout` on the same file.
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/header_fields.h"

#include "qt_bench_main.h"

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using tarvello::parser::extract_invoice;
using tarvello::parser::extract_text;

// Lines of a German invoice: a letter head, then numbered positions, then
// totals and payment terms, `lines` lines in all.
QStringList invoice_lines(int lines) {
    QStringList text = {
        QStringLiteral("Korvex Service GbR · Hafenstraße 1 · 12345 Aurenstadt"),
        QString(),
        QStringLiteral("Bau AG"),
        QStringLiteral("Lagerweg 3"),
        QStringLiteral("54321 Ostrelin"),
        QString(),
        QStringLiteral("Rechnungsnummer: RE-2016-17            Rechnungsdatum: 05.03.2016"),
        QStringLiteral("Leistungszeitraum: 01.02.2016 - 29.02.2016"),
        QStringLiteral("Sehr geehrte Damen und Herren,"),
        QStringLiteral(
            "Pos.  Menge     Beschreibung                         Einzelpreis    Gesamtpreis"),
    };
    const QStringList closing = {
        QStringLiteral(
            "Gesamt Netto                                                        1.000,00 €"),
        QStringLiteral(
            "zzgl. 19 % USt                                                        190,00 €"),
        QStringLiteral(
            "Gesamtbetrag                                                        1.190,00 €"),
        QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."),
    };
    for (int position = 1; text.size() + closing.size() < lines; ++position) {
        if (position % 40 == 0) {
            text.append(QStringLiteral("Seite %1 von 99").arg(position / 40));
            text.append(
                QStringLiteral("Pos.  Menge     Beschreibung     Einzelpreis    Gesamtpreis"));
            continue;
        }
        text.append(
            QStringLiteral(
                "%1     %2 Std.    Beratung und Umsetzung Teil %1         80,00 €       %3,00 €")
                .arg(position % 1000)
                .arg(position % 7 + 1)
                .arg((position % 7 + 1) * 80));
    }
    text.append(closing);
    return text;
}

void BM_ExtractText(benchmark::State &state) {
    const QString text = invoice_lines(int(state.range(0))).join(QLatin1Char('\n'));
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_text(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExtractText)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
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

// A 20-page invoice painted like a real one: 40 position lines a page.
class TwentyPages {
public:
    TwentyPages() {
        path = dir.filePath(QStringLiteral("rechnung.pdf"));
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        const QStringList lines = invoice_lines(20 * 48);
        const double line_height = 5.5 * 300 / 25.4;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0 && i % 48 == 0) {
                writer.newPage();
            }
            painter.drawText(QPointF(250, 250 + (i % 48) * line_height), lines[i]);
        }
    }

    QTemporaryDir dir;
    QString path;
};

const TwentyPages &twenty_pages() {
    static const TwentyPages pdf;
    return pdf;
}

void BM_ExtractInvoicePdf20Pages(benchmark::State &state) {
    const QString path = twenty_pages().path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(extract_invoice(path));
    }
}
BENCHMARK(BM_ExtractInvoicePdf20Pages)->Unit(benchmark::kMillisecond);

// The yardstick: Poppler's own command-line tool on the same file.
void BM_PdftotextLayout20Pages(benchmark::State &state) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        state.SkipWithError("pdftotext is not installed");
        return;
    }
    const QString path = twenty_pages().path;
    for (auto _ : state) {
        QProcess process;
        process.start(pdftotext, {QStringLiteral("-layout"), path, QStringLiteral("-")});
        process.waitForFinished(-1);
        benchmark::DoNotOptimize(process.readAllStandardOutput());
    }
}
BENCHMARK(BM_PdftotextLayout20Pages)->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN()
