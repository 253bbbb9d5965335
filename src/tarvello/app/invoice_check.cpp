// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// "Angaben prüfen": the preflight of the form for the format the export will
// propose, which alone unlocks the export.
#include "tarvello/app/invoice_check.h"

#include "tarvello/app/mainwindow.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/xrechnung.h"

#include <QLabel>
#include <QPushButton>

namespace tarvello {

// Runs the preflight on what the form holds and turns its verdict into the enabled state of the
// export button. The free function reads the form and returns the data map, letting a finding
// escape to its caller as an exception. The window's method reads the form itself, chooses between
// the XRechnung and the ZUGFeRD check, and reports the result in a dialog and on the status line.
// The button is enabled after a check that threw nothing, and disabled both by findings and by a
// check that could not run.
facturx::DataMap validate_zugferd_data(const MainWindow &window) {
    return zugferd_export::validate_zugferd_data(window._read_form());
}

void MainWindow::validate_invoice_data() {
    const QString title = QStringLiteral("Angaben prüfen");
    const bool checked =
        _run_guarded(title, QStringLiteral("Die Angaben konnten nicht geprüft werden."), [&] {
            // One reading of the form serves both the choice of format and the check itself, so
            // the two cannot disagree about the buyer.
            const InvoiceFields invoice = _read_form();
            // A public buyer is offered the XRechnung: a pass must mean that file passes.
            const bool xrechnung = zugferd_export::proposes_xrechnung(invoice);
            try {
                if (xrechnung) {
                    zugferd_export::validate_xrechnung_data(invoice);
                } else {
                    zugferd_export::validate_zugferd_data(invoice);
                }
            } catch (const zugferd_export::ExportPreflightError &finding) {
                // Locked before the warning is shown, so that a pass from an earlier check does
                // not stay in force beside the new findings.
                export_zugferd_btn->setEnabled(false);
                dialogs->warning(this, title,
                                 QString::fromUtf8(finding.what()) +
                                     QStringLiteral("\n\nBitte ergänzen oder korrigieren Sie die "
                                                    "Angaben. Danach können Sie erneut prüfen."));
                status->setText(
                    QStringLiteral("Vorprüfung nicht bestanden. E-Rechnungsexport ist gesperrt."));
                // Leaves the lambda, not the method. Without it, control would run on to the line
                // below that enables the export.
                return;
            }
            // Reached only if the chosen check threw nothing. The data map is not kept; here the
            // check counts for its verdict alone.
            export_zugferd_btn->setEnabled(true);
            if (xrechnung) {
                dialogs->information(
                    this, QStringLiteral("Vorprüfung erfolgreich"),
                    QStringLiteral("Alle für die XRechnung an den öffentlichen Auftraggeber "
                                   "erforderlichen Angaben sind vorhanden und plausibel.\n\nDer "
                                   "Export ist jetzt freigeschaltet. Die Prüfung ersetzt keine "
                                   "abschließende externe XRechnung-/KoSIT-Validierung."));
                status->setText(QStringLiteral(
                    "XRechnung-Vorprüfung erfolgreich. E-Rechnungsexport freigeschaltet."));
                return;
            }
            dialogs->information(
                this, QStringLiteral("Vorprüfung erfolgreich"),
                QStringLiteral("Alle für den derzeit unterstützten ZUGFeRD-Export erforderlichen "
                               "Angaben sind vorhanden und plausibel.\n\nDer Export ist jetzt "
                               "freigeschaltet. Die Prüfung ersetzt keine abschließende externe "
                               "EN-16931-/KoSIT-Validierung."));
            status->setText(QStringLiteral(
                "ZUGFeRD-Vorprüfung erfolgreich. E-Rechnungsexport freigeschaltet."));
        });
    if (!checked) {
        // A check that could not run has not passed.
        export_zugferd_btn->setEnabled(false);
    }
}

}  // namespace tarvello
