// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/print/invoice_painter.h"
#include "tarvello/store/company_settings.h"

#include <QComboBox>

#include <QFileInfo>
#include <QLabel>
#include <QMarginsF>
#include <QMetaObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <exception>
#include <stdexcept>

namespace tarvello {

namespace {

// A4 without margins at 96 dots per inch, the geometry the painter is laid out for.
void set_up_invoice_printer(QPrinter &printer) {
    // At 96 dots per inch A4 comes to roughly 794 by 1123 pixels (210 mm / 25.4 * 96 = 793.7), and
    // zero margins leave the whole sheet to the painter.
    printer.setResolution(96);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

// Shared last step of preview, printing and PDF file: paints the form as it stands now, unsaved
// edits included, with the company profile read anew. Failures leave as exceptions, which the
// callers handle in their own ways.
void MainWindow::_paint_invoice_pdf(QPrinter &printer) const {
    const int index = tax_mode_combo->currentIndex();
    std::optional<TaxMode> mode;
    // With nothing selected the combo's index is -1, and the painter gets no tax mode instead of a
    // read outside the list.
    if (index >= 0 && index < static_cast<int>(tax_modes.size())) {
        mode = tax_modes[static_cast<std::size_t>(index)];
    }
    paint_invoice(printer, _read_form(), read_company_profile(settings), mode);
    // QPrinter reports a failed write through its state and does not throw, so the state is turned
    // into an exception here.
    if (printer.printerState() == QPrinter::Error) {
        throw std::runtime_error("Die Rechnungsseiten konnten nicht geschrieben werden.");
    }
}

void MainWindow::preview_invoice_pdf() {
    _run_guarded(QStringLiteral("Vorschau fehlgeschlagen"),
                 QStringLiteral("Die PDF-Vorschau konnte nicht geöffnet werden."), [this] {
                     QPrinter printer(QPrinter::ScreenResolution);
                     set_up_invoice_printer(printer);
                     QPrintPreviewDialog dialog(&printer, this);
                     dialog.setWindowTitle(QStringLiteral("PDF-Vorschau"));
                     dialog.resize(1000, 760);
                     // The dialog asks for pages from inside its own event loop, which
                     // carries no exception: a failure closes the dialog and is
                     // reported once it has returned.
                     std::optional<std::string> failure;
                     // Connected before the dialog runs, since pages are requested while it is
                     // open. Printer, dialog and failure are locals of this block and outlive the
                     // exec call, so the references to them hold.
                     connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                             [this, &dialog, &failure](QPrinter *target) {
                                 try {
                                     _paint_invoice_pdf(*target);
                                 } catch (const std::exception &error) {
                                     failure = error.what();
                                     // Queued, so the dialog closes only after this paint handler
                                     // has returned to the event loop.
                                     QMetaObject::invokeMethod(&dialog, &QDialog::reject,
                                                               Qt::QueuedConnection);
                                 }
                             });
                     dialogs->exec(dialog);
                     if (failure) {
                         throw std::runtime_error(*failure);
                     }
                 });
}

void MainWindow::print_invoice() {
    _run_guarded(QStringLiteral("Drucken fehlgeschlagen"),
                 QStringLiteral("Die Rechnung konnte nicht gedruckt werden."), [this] {
                     // The page is laid out in 96-dpi pixels, as for the preview.
                     QPrinter printer(QPrinter::ScreenResolution);
                     set_up_invoice_printer(printer);
                     QPrintDialog dialog(&printer, this);
                     dialog.setWindowTitle(QStringLiteral("Drucken"));
                     // Cancelling leaves without painting and without a status text. The success
                     // text comes after painting, so a throw skips it.
                     if (dialogs->exec(dialog) == QDialog::Accepted) {
                         _paint_invoice_pdf(*dialog.printer());
                         status->setText(QStringLiteral("Rechnung an den Drucker gesendet."));
                     }
                 });
}

void MainWindow::_paint_invoice_to_pdf_file(const QString &path) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    set_up_invoice_printer(printer);
    // Embedded fonts, an sRGB output intent and XMP metadata: the base of a PDF/A-3 e-invoice.
    printer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    const QString failure =
        QStringLiteral("Die Rechnung konnte nicht als PDF-Datei „%1“ gezeichnet werden.").arg(path);
    try {
        _paint_invoice_pdf(printer);
    } catch (const std::exception &error) {
        // The cause is appended to the general message, as in "… gezeichnet werden. Die
        // Rechnungsseiten konnten nicht geschrieben werden."
        throw std::runtime_error(
            (failure + QLatin1Char(' ') + QString::fromUtf8(error.what())).toStdString());
    }
    // QFileInfo gives size 0 for a file that does not exist, so this catches a missing file as
    // well as an empty one.
    if (QFileInfo(path).size() == 0) {
        throw std::runtime_error(failure.toStdString());
    }
}

}  // namespace tarvello
