// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The e-invoice of a 10-position invoice: the whole export from the form to
// the written file, the XML generation with its schema check alone (warm: the
// schema already loaded, as from the second export on), the first schema check
// of a fresh process (cold: the schema read and compiled too, as at the first
// export after the start), and for comparison painting alone and the two
// outside tools (xmllint --schema and qpdf --add-attachment of the same XML on
// the same painted PDF) run as processes. Aim: the export at most 1.5 times
// painting plus the two tools.
#include "qt_bench_main.h"

#include "tarvello/app/export_window.h"
#include "tarvello/app/invoice_check.h"
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/facturx/cii_writer.h"
#include "tarvello/facturx/schema_check.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTableWidget>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

using tarvello::MainWindow;

// A window holding a valid invoice of ten positions, and a folder for the files.
struct TenPositionInvoice {
    QTemporaryDir folder;
    std::unique_ptr<MainWindow> window;

    TenPositionInvoice() {
        window = std::make_unique<MainWindow>();
        window->seller_name_edit->setText(QStringLiteral("Muster GmbH"));
        window->seller_address_edit->setText(QStringLiteral("Musterweg 4, 12345 Musterstadt"));
        window->seller_tax_edit->setText(QStringLiteral("12/345/67890"));
        window->seller_vat_id_edit->setText(QStringLiteral("DE123456789"));
        window->number_edit->setText(QStringLiteral("RE-2024-0042"));
        window->buyer_name_edit->setPlainText(QStringLiteral("Kunde AG\nEinkauf"));
        window->buyer_address_edit->setText(QStringLiteral("Kundenweg 1, 54321 Kundenstadt"));
        window->service_date_edit->setText(QStringLiteral("14.03.2024"));
        window->payment_terms_edit->setText(QStringLiteral("Zahlbar innerhalb von 14 Tagen"));
        for (int row = 0; row < 10; ++row) {
            if (row > 0) {
                window->add_item_row();
            }
            set_cell(row, tarvello::COL_DESCRIPTION, QStringLiteral("Leistung %1").arg(row + 1));
            set_cell(row, tarvello::COL_QUANTITY, QStringLiteral("%1").arg(row + 1));
            set_cell(row, tarvello::COL_UNIT_PRICE, QStringLiteral("%1,50").arg(10 * (row + 1)));
        }
        tarvello::validate_zugferd_data(*window);  // fails loudly when the invoice does not pass
    }

    void set_cell(int row, int column, const QString &text) {
        if (QTableWidgetItem *item = window->items_table->item(row, column)) {
            item->setText(text);
        } else {
            window->items_table->setItem(row, column, new QTableWidgetItem(text));
        }
    }

    QString path(const QString &name) const { return folder.filePath(name); }
};

// What the export does after the save dialog for an invoice made in the program.
void BM_ExportFromTheForm(benchmark::State &state) {
    TenPositionInvoice fixture;
    for (auto _ : state) {
        QTemporaryDir painted;
        const QString visible = painted.filePath(QStringLiteral("Rechnung.pdf"));
        fixture.window->_paint_invoice_to_pdf_file(visible);
        tarvello::create_zugferd_pdf(*fixture.window, visible,
                                     fixture.path(QStringLiteral("export.pdf")));
    }
}

void BM_XmlWithSchemaCheckWarm(benchmark::State &state) {
    const TenPositionInvoice fixture;
    const tarvello::facturx::DataMap map = tarvello::validate_zugferd_data(*fixture.window);
    for (auto _ : state) {
        const QByteArray xml = tarvello::zugferd_export::_ensure_cii_header_delivery(
            tarvello::facturx::generate_xml(map), map.date(QStringLiteral("BT-72")));
        tarvello::facturx::check_schema(xml);
        benchmark::DoNotOptimize(xml.data());
    }
}

// The invoice's XML, written once for the cold checks.
QString xml_file(const TenPositionInvoice &fixture) {
    const tarvello::facturx::DataMap map = tarvello::validate_zugferd_data(*fixture.window);
    const QString path = fixture.path(QStringLiteral("factur-x.xml"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(tarvello::zugferd_export::_ensure_cii_header_delivery(
        tarvello::facturx::generate_xml(map), map.date(QStringLiteral("BT-72"))));
    return path;
}

// Each check runs in a fresh process of this program (cold_check), which
// writes the time of its one check into a file.
void BM_SchemaCheckCold(benchmark::State &state) {
    const TenPositionInvoice fixture;
    const QByteArray xml = QFile::encodeName(xml_file(fixture));
    const QByteArray took = QFile::encodeName(fixture.path(QStringLiteral("took")));
    double peak = 0;
    for (auto _ : state) {
        const tarvello::bench::ChildRun run =
            tarvello::bench::run_child(QFile::encodeName(QCoreApplication::applicationFilePath()),
                                       {"--cold-check", xml, took});
        QFile result(QString::fromLocal8Bit(took));
        if (!run.succeeded || !result.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the cold check failed");
            return;
        }
        state.SetIterationTime(result.readAll().toDouble());
        peak = std::max(peak, run.peak_mib);
    }
    state.counters["peak_MiB"] = peak;
}

// The cold check itself: the first check of this process, timed.
int cold_check(const char *xml_path, const char *took_path) {
    QFile xml(QString::fromLocal8Bit(xml_path));
    QFile took(QString::fromLocal8Bit(took_path));
    if (!xml.open(QIODevice::ReadOnly) || !took.open(QIODevice::WriteOnly)) {
        return 1;
    }
    const QByteArray text = xml.readAll();
    const auto start = std::chrono::steady_clock::now();
    tarvello::facturx::check_schema(text);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    took.write(QByteArray::number(seconds.count(), 'g', 9));
    return 0;
}

void BM_PaintingAlone(benchmark::State &state) {
    TenPositionInvoice fixture;
    for (auto _ : state) {
        fixture.window->_paint_invoice_to_pdf_file(fixture.path(QStringLiteral("painted.pdf")));
    }
}

void run(const QString &program, const QStringList &arguments, benchmark::State &state) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitCode() != 0) {
        state.SkipWithError(qPrintable(program + QStringLiteral(" failed: ") +
                                       QString::fromUtf8(process.readAllStandardError())));
    }
}

void BM_XmllintAndQpdfAsProcesses(benchmark::State &state) {
    TenPositionInvoice fixture;
    const QString xml = xml_file(fixture);
    const QString pdf = fixture.path(QStringLiteral("painted-once.pdf"));
    fixture.window->_paint_invoice_to_pdf_file(pdf);
    const QString schema = QStringLiteral(QUITTORA_FACTURX_XSD_DIR "/Factur-X_1.07.3_EN16931.xsd");
    for (auto _ : state) {
        run(QStringLiteral("xmllint"),
            {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, xml}, state);
        run(QStringLiteral("qpdf"),
            {pdf, QStringLiteral("--add-attachment"), xml, QStringLiteral("--replace"),
             QStringLiteral("--"), fixture.path(QStringLiteral("tools.pdf"))},
            state);
    }
}

}  // namespace

BENCHMARK(BM_ExportFromTheForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmlWithSchemaCheckWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SchemaCheckCold)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PaintingAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_XmllintAndQpdfAsProcesses)->Unit(benchmark::kMillisecond);
int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "--cold-check") == 0) {
        return cold_check(argv[2], argv[3]);
    }
    return tarvello::bench::run_qt_benchmarks(argc, argv);
}
