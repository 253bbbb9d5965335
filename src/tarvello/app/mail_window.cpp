// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// "Per E-Mail senden …": the e-invoice in a folder of its own, handed to the user's mail program.
#include "tarvello/app/mainwindow.h"
#include "tarvello/zugferd_export/xrechnung.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <stdexcept>

namespace tarvello {

namespace {

// Only a plain address goes on the command line: nothing that reads as an option or a list.
bool plain_mail_address(const QString &text) {
    // The expression is compiled once and reused. A hyphen is barred only as the first character,
    // where it would read as an option; spaces, commas and semicolons are barred throughout, so
    // two addresses in a row fail. The part after the @ needs a dot, and empty text fails.
    static const QRegularExpression address(
        QStringLiteral("^[^\\s@<>\"',;:\\-][^\\s@<>\"',;:]*@[^\\s@<>\"',;:]+\\.[^\\s@<>\"',;:]+$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return address.match(text).hasMatch();
}

}  // namespace

void MainWindow::send_invoice_by_email() {
    _run_guarded(
        QStringLiteral("E-Mail nicht möglich"),
        QStringLiteral("Die E-Rechnung für die E-Mail konnte nicht erstellt werden."), [this] {
            // A finding thrown here ends the operation before a folder or file exists.
            _check_for_export();
            if (!_confirm_unique_number(QStringLiteral("Trotzdem senden"))) {
                return;
            }
            // The mail program reads the attachment after we are done: the folder stays.
            QTemporaryDir folder(
                QDir(QDir::tempPath()).filePath(QStringLiteral("quittora-mail-XXXXXX")));
            // The thrown text reaches the user through _run_guarded, behind "Details:".
            if (!folder.isValid()) {
                throw std::runtime_error(
                    QStringLiteral("Im temporären Ordner kann kein Ordner angelegt werden: %1")
                        .arg(folder.errorString())
                        .toStdString());
            }
            // A public buyer gets the XRechnung that the export proposes for them.
            const InvoiceFields invoice = _read_form();
            // One decision sets the wording, the file name and the format together: RE-1 becomes
            // RE-1_XRechnung.xml or RE-1_ZUGFeRD.pdf.
            const bool xrechnung = zugferd_export::proposes_xrechnung(invoice);
            const QString kind =
                xrechnung ? QStringLiteral("XRechnung") : QStringLiteral("E-Rechnung");
            const QString attachment = folder.filePath(_einvoice_file_name(xrechnung));
            if (xrechnung) {
                zugferd_export::create_xrechnung(invoice, attachment);
            } else if (!_write_zugferd_file(attachment)) {
                // The user declined the painted pages. The folder still removes itself on this
                // return, as it does when the writing throws.
                return;
            }
            // Only a finished attachment earns a lasting folder, so this must stay after the
            // writing and before the program starts.
            folder.setAutoRemove(false);

            QStringList arguments;
            const QString number = number_edit->text().trimmed();
            // The arguments are passed as a list without a shell, so spaces in the subject or the
            // path need no quoting. Number RE-1 gives the subject "Rechnung RE-1", an empty number
            // just "Rechnung".
            arguments << QStringLiteral("--subject")
                      << (number.isEmpty() ? QStringLiteral("Rechnung")
                                           : QStringLiteral("Rechnung ") + number)
                      << QStringLiteral("--attach") << attachment;
            const QString recipient = buyer_endpoint_edit->text().trimmed();
            // The buyer's electronic address may be another kind of identifier; then the mail
            // opens without a recipient.
            if (plain_mail_address(recipient)) {
                arguments << recipient;
            }
            auto *mail = new QProcess(this);
            // Captures copies of the path and the wording, since it runs after this function has
            // returned. The box names the path so that the user can attach the file by hand.
            const auto not_handed_over = [this, attachment, kind] {
                dialogs->warning(
                    this, QStringLiteral("Kein E-Mail-Programm"),
                    QStringLiteral("Es konnte kein E-Mail-Programm geöffnet werden. Bitte richte "
                                   "in den Systemeinstellungen ein E-Mail-Programm ein oder hänge "
                                   "die %1 von Hand an eine E-Mail an:\n\n%2")
                        .arg(kind, QDir::toNativeSeparators(attachment)));
            };
            // The mail program may take its time to open: the window does not wait for it.
            connect(mail, &QProcess::errorOccurred, this,
                    [mail, not_handed_over](QProcess::ProcessError error) {
                        // A program that never started emits no finished signal, so it is reported
                        // and released here. A crash emits both signals and is left to the handler
                        // below, which keeps it to one warning.
                        if (error == QProcess::FailedToStart) {
                            not_handed_over();
                            mail->deleteLater();
                        }
                    });
            connect(mail, &QProcess::finished, this,
                    [this, mail, attachment, kind, not_handed_over](int code,
                                                                    QProcess::ExitStatus how) {
                        // The exit code means something only after a normal exit, so both are
                        // tested.
                        if (how == QProcess::NormalExit && code == 0) {
                            status->setText(QStringLiteral("E-Mail mit der %1 „%2“ vorbereitet.")
                                                .arg(kind, QFileInfo(attachment).fileName()));
                        } else {
                            not_handed_over();
                        }
                        mail->deleteLater();
                    });
            mail->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Started last, with both handlers connected, so that an early failure is not missed.
            // From here on results come through the handlers, no longer through _run_guarded.
            mail->start(mail_program, arguments);
        });
}

}  // namespace tarvello
