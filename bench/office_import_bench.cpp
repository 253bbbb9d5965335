// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Importing a Word and an Excel invoice of 500 positions, worker process
// included; a case fails unless all 500 are recognised.
#include "tarvello/parser/extraction.h"

#include "office_files.h"
#include "qt_bench_main.h"

#include <QTemporaryDir>

namespace {

using namespace tarvello::parser::testing;
using tarvello::parser::extract_invoice;

constexpr int kPositions = 500;

QString word_invoice(const QTemporaryDir &dir) {
    // "Position", not "Pos.": after a lone "Pos." line the import reads the text's cell
    // sequence instead of the table, and the text keeps each repeated cell text once.
    QList<QStringList> rows = {
        {"Position", "Menge", "Bezeichnung", "Einzelpreis", "USt.", "Rabatt", "Gesamtpreis"}};
    for (int i = 1; i <= kPositions; ++i) {
        rows.append({QString::number(i), QStringLiteral("%1 Std.").arg(i % 9 + 1),
                     QStringLiteral("Beratung Teil %1").arg(i), QStringLiteral("80,00 €"),
                     QStringLiteral("19 %"), QStringLiteral("0 %"),
                     QStringLiteral("%1,00 €").arg((i % 9 + 1) * 80)});
    }
    const QString body = word_paragraph(QStringLiteral("Muster GmbH")) +
                         word_paragraph(QStringLiteral("Hauptstraße 5")) +
                         word_paragraph(QStringLiteral("Rechnung Nr. RE-1")) + word_table(rows);
    const QString path = dir.filePath(QStringLiteral("rechnung.docx"));
    write_zip(path, word_file(body));
    return path;
}

QString excel_invoice(const QTemporaryDir &dir) {
    QString rows = sheet_row(1, {text_cell("A1", "Rechnung")}) +
                   sheet_row(2, {text_cell("A2", "Pos."), text_cell("B2", "Beschreibung"),
                                 text_cell("C2", "Menge"), text_cell("D2", "Einzelpreis")});
    for (int i = 1; i <= kPositions; ++i) {
        const QString row = QString::number(i + 2);
        rows += sheet_row(i + 2, {number_cell("A" + row, QString::number(i)),
                                  text_cell("B" + row, QStringLiteral("Beratung Teil %1").arg(i)),
                                  number_cell("C" + row, QString::number(i % 9 + 1)),
                                  number_cell("D" + row, QStringLiteral("80.5"))});
    }
    const QString path = dir.filePath(QStringLiteral("rechnung.xlsx"));
    write_zip(path, excel_file({{"Rechnung", rows}}));
    return path;
}

// Reads the invoice at `path` and fails the case unless every position was recognised.
void read_positions(benchmark::State &state, const QString &path) {
    qsizetype items = 0;
    for (auto _ : state) {
        items = extract_invoice(path).items.size();
    }
    state.counters["items"] = double(items);
    if (items != kPositions) {
        state.SkipWithError("not every position was recognised");
    }
}

void BM_ExtractInvoiceDocx500(benchmark::State &state) {
    QTemporaryDir dir;
    read_positions(state, word_invoice(dir));
}
BENCHMARK(BM_ExtractInvoiceDocx500)->Unit(benchmark::kMillisecond);

void BM_ExtractInvoiceXlsx500(benchmark::State &state) {
    QTemporaryDir dir;
    read_positions(state, excel_invoice(dir));
}
BENCHMARK(BM_ExtractInvoiceXlsx500)->Unit(benchmark::kMillisecond);

}  // namespace

QUITTORA_QT_BENCHMARK_MAIN()
