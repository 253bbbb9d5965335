// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvello {

namespace {

// Shows the two help texts of the window: the guide as a message box and the about dialog with
// version, notes, donation link and QR image. The guide's paragraphs are kept as UTF-8 literals
// and joined when shown. The about dialog is assembled by _build_about_dialog, which hands it over
// unexecuted, and show_about runs it and destroys it afterwards. Labels, layouts and buttons
// belong to the dialog through Qt's parent mechanism, so nothing else needs deleting.
const char *const kGuideParagraphs[] = {
    "Quittora unterstützt dich dabei, Rechnungen neu zu erstellen, zu verwalten und als "
    "ZUGFeRD-E-Rechnung auszugeben.",
    "1. Rechnung erstellen: Beim Start ist eine leere Rechnung geöffnet. Ergänze Empfänger, "
    "Rechnungsdaten und Positionen. Über die Reiter Kunden und Artikel kannst du gespeicherte "
    "Stammdaten übernehmen.",
    "2. Vorhandene Rechnung bearbeiten: Über „Datei hochladen“ kannst du eine PDF-, Word- oder "
    "Excel-Rechnung einlesen. Die erkannten Rechnungsdaten und Positionen bleiben in der Maske "
    "bearbeitbar. Kontrolliere und korrigiere sie vor dem Export. Das ursprüngliche PDF wird beim "
    "ZUGFeRD-Export als sichtbarer Rechnungsteil verwendet.",
    "3. PDF-Vorschau: Prüfe das Layout einer neu erstellten Rechnung vor dem Export. Bei einer "
    "importierten PDF-Rechnung bleibt das Originaldokument maßgeblich.",
    "4. Rechnung speichern: Sichere den aktuellen Stand jederzeit – auch ohne vorherige Prüfung – "
    "im lokalen Rechnungsarchiv. Dort kannst du Rechnungen erneut öffnen, bearbeiten oder "
    "entfernen.",
    "5. Angaben prüfen: Die Vorprüfung kontrolliert erforderliche Angaben und rechnerische "
    "Plausibilität. Sie ersetzt keine vollständige externe EN-16931-/KoSIT-Validierung.",
    "6. E-Rechnung erstellen: Nach erfolgreicher Vorprüfung kannst du eine ZUGFeRD-Datei "
    "erzeugen. Prüfe die fertige Datei vor dem Versand mit einem geeigneten Validator und gleiche "
    "XML und sichtbare Rechnung sorgfältig ab.",
    "7. Öffentliche Auftraggeber (XRechnung): Trage beim Kunden die Leitweg-ID ein und setze "
    "das Häkchen „Öffentlicher Auftraggeber (XRechnung)“. „Kunde auswählen …“ übernimmt beides, "
    "„Angaben prüfen“ kontrolliert dann auch die Angaben der XRechnung, und „E-Rechnung "
    "erstellen“ schlägt eine XRechnung (XML) vor.",
    "Wichtiger Hinweis zur Verantwortung: Quittora ist eine technische Unterstützung zur "
    "Erstellung und Aufbereitung von Rechnungen. Die Verantwortung für Vollständigkeit, "
    "Richtigkeit und steuerliche Einordnung sämtlicher Rechnungsangaben sowie für die Prüfung der "
    "erzeugten E-Rechnung liegt beim Nutzer. Ein erfolgreicher Programmcheck ist keine Garantie "
    "für die inhaltliche oder rechtliche Richtigkeit und ersetzt weder eine fachliche Prüfung noch "
    "die externe Validierung.",
};

// The format is set explicitly because QLabel otherwise guesses from the text whether it is HTML.
// The parent owns the label.
QLabel *wrapped_label(const QString &text, Qt::TextFormat format, QWidget *parent) {
    auto *label = new QLabel(text, parent);
    label->setTextFormat(format);
    label->setWordWrap(true);
    return label;
}

// Removing the scheme leaves "//host/path", so the two slashes are cut as well to give
// "host/path". An address without them is returned unchanged.
QString address_without_scheme(const QUrl &url) {
    QString address = url.toString(QUrl::RemoveScheme);
    return address.startsWith(QStringLiteral("//")) ? address.mid(2) : address;
}

}  // namespace

void MainWindow::show_help() {
    QStringList paragraphs;
    for (const char *paragraph : kGuideParagraphs) {
        // The literals contain umlauts and German quotation marks, so they must be decoded as
        // UTF-8 and not as Latin-1.
        paragraphs << QString::fromUtf8(paragraph);
    }
    dialogs->information(this, QStringLiteral("Anleitung – Quittora"),
                         paragraphs.join(QStringLiteral("\n\n")));
}

void MainWindow::show_about() {
    // The dialog also has the window as its parent. Destroying it here first takes it out of the
    // window's children, so it is not deleted twice and closed dialogs do not pile up.
    const std::unique_ptr<QDialog> dialog = _build_about_dialog();
    dialogs->exec(*dialog);
}

std::unique_ptr<QDialog> MainWindow::_build_about_dialog() {
    auto dialog = std::make_unique<QDialog>(this);
    dialog->setWindowTitle(QStringLiteral("Über Quittora"));
    dialog->setMinimumWidth(540);
    // Constructed with the dialog as parent, the layout installs itself as the dialog's layout.
    auto *layout = new QVBoxLayout(dialog.get());

    auto *heading =
        new QLabel(QStringLiteral("<h2>Quittora</h2><b>Rechnungen erstellen, verwalten und als "
                                  "ZUGFeRD-E-Rechnung ausgeben</b>"),
                   dialog.get());
    heading->setTextFormat(Qt::RichText);
    layout->addWidget(heading);
    auto *version = wrapped_label(
        QStringLiteral("Version %1 · Freie Software unter der GNU General Public License, "
                       "Version 3 oder später (GPL-3.0-or-later)")
            .arg(QStringLiteral(QUITTORA_VERSION)),
        Qt::PlainText, dialog.get());
    version->setObjectName(QStringLiteral("aboutVersion"));
    layout->addWidget(version);

    layout->addWidget(wrapped_label(
        QStringLiteral("Quittora wird kostenlos zur Verfügung gestellt und unterstützt "
                       "insbesondere kleine Unternehmen, Selbstständige und Einzelunternehmen "
                       "beim Erstellen und Aufbereiten von Rechnungen."),
        Qt::PlainText, dialog.get()));
    layout->addWidget(wrapped_label(
        QStringLiteral("<b>Freiwillige Unterstützung</b><br>Wenn dir das Programm geholfen hat "
                       "und du dich für die bisherige Arbeit und die kostenlose Bereitstellung "
                       "bedanken möchtest, freue ich mich über einen freiwilligen Beitrag. Die "
                       "Nutzung bleibt selbstverständlich kostenlos und ist nicht an eine Zahlung "
                       "gebunden."),
        Qt::RichText, dialog.get()));
    layout->addWidget(wrapped_label(
        QStringLiteral("<b>Wichtiger Hinweis:</b> Quittora ist eine technische Unterstützung. Die "
                       "Verantwortung für die Vollständigkeit und Richtigkeit der "
                       "Rechnungsangaben, die zutreffende steuerliche Einordnung und die "
                       "abschließende Prüfung der erzeugten E-Rechnung liegt beim Nutzer. Die "
                       "programminterne Prüfung ist keine Garantie für inhaltliche oder "
                       "rechtliche Richtigkeit und ersetzt keine externe Validierung oder "
                       "fachliche Beratung."),
        Qt::RichText, dialog.get()));

    // Created without a parent; addLayout below hands it to the main layout. Its labels already
    // have the dialog as their parent.
    auto *column = new QVBoxLayout;
    column->setAlignment(Qt::AlignHCenter);
    const QUrl donation(QString::fromUtf8(QUITTORA_DONATION_URL));
    // The target keeps its scheme so that it can be opened, while the visible text drops it. Both
    // are escaped because the label is rich text: a "&" in the address becomes "&amp;". Both go
    // into one arg call, since a percent sequence in the encoded address could otherwise be taken
    // for a placeholder.
    auto *link = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                                .arg(donation.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                                     address_without_scheme(donation).toHtmlEscaped()),
                            dialog.get());
    link->setObjectName(QStringLiteral("donationLink"));
    link->setTextFormat(Qt::RichText);
    link->setAlignment(Qt::AlignCenter);
    // Lets the link be reached by mouse and keyboard and the text be selected.
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label opens the address itself through the desktop; without this a click would only emit
    // linkActivated, to which nothing is connected here.
    link->setOpenExternalLinks(true);
    column->addWidget(link, 0, Qt::AlignHCenter);

    auto *qr = new QLabel(dialog.get());
    qr->setObjectName(QStringLiteral("donationQr"));
    qr->setAlignment(Qt::AlignCenter);
    const QString qr_path = assets_directory + QStringLiteral("/paypal_qr.png");
    const QPixmap image(qr_path);
    // A missing or unreadable image leaves the label empty, and the dialog still opens with its
    // text link.
    if (QFileInfo::exists(qr_path) && !image.isNull()) {
        // Fits the image into 190 by 190 without distorting it: 380 by 300 becomes 190 by 150.
        qr->setPixmap(image.scaled(190, 190, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    column->addWidget(qr, 0, Qt::AlignHCenter);
    layout->addLayout(column);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog.get());
    // Sets the button texts directly, in addition to Qt's own translations, which may not be
    // installed.
    set_german_button_texts(*buttons);
    // Close has the reject role, so the box emits rejected. Without this connection the button
    // would not end the dialog.
    connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    layout->addWidget(buttons);
    return dialog;
}

}  // namespace tarvello
