// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// "E-Rechnung erstellen": the preflight, the target, the visible PDF and the e-invoice file.
#include "tarvello/app/export_window.h"

#include "tarvello/app/invoice_check.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/facturx/pdfa_refusal.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/zugferd_export/pdfa_conversion.h"
#include "tarvello/zugferd_export/preflight_error.h"
#include "tarvello/zugferd_export/xrechnung.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tarvello {

namespace {

// Runs the export from the form to a finished e-invoice file. export_zugferd checks the form, asks
// for a target and lets the extension of the chosen name decide between XRechnung XML and a
// ZUGFeRD PDF. For the PDF, _write_zugferd_file first obtains the visible pages, converted from an
// imported PDF or painted from the form, and then create_zugferd_pdf joins them with the form's
// data. Failures travel as exceptions up to _run_guarded, while an empty file name or a false
// result means the user backed out.
const QString EXPORT_TITLE = QStringLiteral("E-Rechnung erstellen");

// The source counts as a PDF by its extension, in any letter case.
bool is_pdf_source(const std::optional<QString> &pdf_path) {
    return pdf_path && QFileInfo(*pdf_path).suffix().toLower() == QStringLiteral("pdf");
}

// The filter picked in the dialog is not read back; only the extension of the returned name
// counts.
const QString FORMATS = QStringLiteral("ZUGFeRD (PDF mit XML) (*.pdf);;XRechnung (XML) (*.xml)");

// The proposed target: beside a PDF source and named after it, otherwise in
// `folder` and named after the invoice number; an XRechnung for a public buyer.
QString proposed_target(const std::optional<QString> &pdf_path, const QString &invoice_number,
                        bool xrechnung, const QString &folder) {
    const QString ending =
        xrechnung ? QStringLiteral("_XRechnung.xml") : QStringLiteral("_ZUGFeRD.pdf");
    // A source such as "Mai.2024.pdf" gives "Mai.2024_ZUGFeRD.pdf", because completeBaseName drops
    // only the last extension. The different ending keeps the proposal from naming the source
    // itself.
    if (is_pdf_source(pdf_path)) {
        const QFileInfo source(*pdf_path);
        return QDir(source.absolutePath()).filePath(source.completeBaseName() + ending);
    }
    // Numbers such as RE/2024/17 are common; a slash would name folders that do not exist.
    QString base = invoice_number.trimmed();
    // Both kinds of slash are replaced, so RE/2024/17 becomes "RE-2024-17_ZUGFeRD.pdf".
    base.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return QDir(folder).filePath(base + ending);
}

bool is_xml_target(const QString &path) {
    return QFileInfo(path).suffix().compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0;
}

// Appends instead of replacing: "Rechnung.v2" becomes "Rechnung.v2.pdf", and "Rechnung.PDF" stays
// as it is.
QString with_pdf_extension(const QString &path) {
    return path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
               ? path
               : path + QStringLiteral(".pdf");
}

// A fresh folder for the export's own files, removed with everything in it
// when the export ends, whatever happened.
std::unique_ptr<QTemporaryDir> working_folder() {
    // QTemporaryDir replaces the XXXXXX with random characters, so exports running side by side
    // get separate folders.
    auto folder = std::make_unique<QTemporaryDir>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("erechnung_XXXXXX")));
    if (!folder->isValid()) {
        // Both values go into one arg call, so a "%2" inside the folder's path is not mistaken for
        // the second placeholder.
        throw std::runtime_error(
            QStringLiteral("Im temporären Ordner „%1“ kann kein Arbeitsordner angelegt werden: %2")
                .arg(io::shown_path(QDir::tempPath()),
                     io::german_temporary_folder_error(QDir::tempPath(), folder->errorString()))
                .toStdString());
    }
    return folder;
}

}  // namespace

void create_zugferd_pdf(const MainWindow &window, const QString &source_pdf,
                        const QString &target_pdf) {
    zugferd_export::create_zugferd_pdf(window._read_form(), source_pdf, target_pdf);
}

// Only preflight findings lock the export button. They are thrown on, so the caller stops before
// asking for a target.
void MainWindow::_check_for_export() {
    try {
        validate_zugferd_data(*this);
    } catch (const zugferd_export::ExportPreflightError &) {
        export_zugferd_btn->setEnabled(false);
        throw;
    }
}

// Returns false only when the user declines painted pages; other failures leave as exceptions. The
// working folder lives until the return, so the visible PDF still exists while the target is
// written from it.
bool MainWindow::_write_zugferd_file(const QString &target) {
    const std::unique_ptr<QTemporaryDir> work = working_folder();
    QString visible;
    // Word, Excel and XML sources have no PDF pages to keep, so they are painted like a new
    // invoice.
    if (is_pdf_source(pdf_path) && !is_new_invoice) {
        try {
            visible = zugferd_export::pdfa_visible_pdf(*pdf_path, work->path());
        } catch (const facturx::PdfaRefusal &refusal) {
            // The claim of PDF/A-3 must hold: the painted pages or nothing.
            if (!dialogs->question(
                    this, QStringLiteral("PDF/A-3 nicht möglich"),
                    QString::fromUtf8(refusal.what()) +
                        QStringLiteral(".\n\nSoll die E-Rechnung stattdessen mit "
                                       "Rechnungsseiten erstellt werden, die Quittora "
                                       "selbst zeichnet?"),
                    QStringLiteral("Seiten zeichnen"), QStringLiteral("Abbrechen"), false)) {
                return false;
            }
        }
    }
    // Still empty for a source without usable pages and after a refusal the user answered with
    // "Seiten zeichnen".
    if (visible.isEmpty()) {
        visible = work->filePath(QStringLiteral("Rechnung.pdf"));
        _paint_invoice_to_pdf_file(visible);
    }
    create_zugferd_pdf(*this, visible, target);
    return true;
}

void MainWindow::export_zugferd() {
    _run_guarded(
        QStringLiteral("ZUGFeRD-Export fehlgeschlagen"),
        QStringLiteral("Die Datei konnte nicht erstellt werden."), [this] {
            _check_for_export();
            // Asked before the file dialog, so declining leaves no target chosen and no folder
            // remembered.
            if (!_confirm_unique_number(QStringLiteral("Trotzdem erstellen"))) {
                return;
            }
            const QString chosen = dialogs->saveFileName(
                this, EXPORT_TITLE,
                proposed_target(pdf_path, number_edit->text(),
                                zugferd_export::proposes_xrechnung(_read_form()),
                                _last_folder(QStringLiteral("export"))),
                FORMATS);
            if (chosen.isEmpty()) {
                return;
            }
            // Remembered before writing, so the next dialog starts in this folder even if the
            // export fails.
            _remember_folder(QStringLiteral("export"), chosen);
            if (is_xml_target(chosen)) {
                zugferd_export::create_xrechnung(_read_form(), chosen);
                dialogs->information(
                    this, QStringLiteral("XRechnung erstellt"),
                    QStringLiteral("Die XRechnung wurde erstellt. Bitte prüfen Sie sie vor dem "
                                   "Versand mit einem geeigneten Validator."));
                _set_status(QStringLiteral("XRechnung erstellt: ") + chosen);
                return;
            }
            const QString target = with_pdf_extension(chosen);
            if (!_write_zugferd_file(target)) {
                return;
            }
            dialogs->information(
                this, QStringLiteral("ZUGFeRD-Datei erstellt"),
                QStringLiteral("Die ZUGFeRD-Datei wurde erstellt. Bitte prüfen Sie sie vor dem "
                               "Versand mit einem geeigneten Validator und gleichen Sie PDF und "
                               "XML inhaltlich ab."));
            _set_status(QStringLiteral("ZUGFeRD-Datei erstellt: ") + target);
        });
}

// With a PDF source the name follows that file and the number is ignored. Otherwise an empty
// number gives "Rechnung_XRechnung.xml" or "Rechnung_ZUGFeRD.pdf". The folder can stay empty
// because only the file name is returned.
QString MainWindow::_einvoice_file_name(bool xrechnung) const {
    const QString number = number_edit->text().trimmed();
    return QFileInfo(proposed_target(pdf_path,
                                     number.isEmpty() ? QStringLiteral("Rechnung") : number,
                                     xrechnung, QString()))
        .fileName();
}

}  // namespace tarvello
