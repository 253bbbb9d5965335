// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/invoice_check.h"
#include "editor_window.h"
#include "tarvello/app/line_items.h"
#include "tarvello/zugferd_export/preflight_error.h"
#include "valid_invoice.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;
using testing::fill_valid_invoice;
using testing::StoredCompany;

// Closing text of a failed check. It follows a list of findings as well as a single date error, so
// it brings its own blank line and the text before it must end without a line break.
const QString FAILED_CLOSING = QStringLiteral(
    "\n\nBitte ergänzen oder korrigieren Sie die Angaben. Danach können Sie erneut "
    "prüfen.");
const QString PASSED_TEXT = QStringLiteral(
    "Alle für den derzeit unterstützten ZUGFeRD-Export erforderlichen Angaben sind vorhanden und "
    "plausibel.\n\nDer Export ist jetzt freigeschaltet. Die Prüfung ersetzt keine abschließende "
    "externe EN-16931-/KoSIT-Validierung.");

// Runs the check on an untouched invoice with no stored seller data, so nearly every required
// entry is missing at once. The whole dialog text is compared, which fixes the wording of the
// findings and also their order.
TEST(InvoiceCheck, ShowsTheFindingsOfANewInvoiceAndKeepsTheExportLocked) {
    EditorWindow editor;  // no company data stored
    MainWindow &window = editor.window;
    // A new invoice starts with the export locked. Unlocking it by hand first makes the later
    // expectation prove that the failed check locks it again, not that it merely stayed locked.
    window.export_zugferd_btn->setEnabled(true);
    editor.dialogs->expect_warning();
    window.check_btn->click();

    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Angaben prüfen"));
    // The single empty row of a new invoice gives two findings: its missing description, and the
    // lack of any valid line item.
    EXPECT_EQ(
        editor.dialogs->last().text,
        QStringLiteral("Der ZUGFeRD-Export wurde noch nicht erstellt:\n\n"
                       "• Rechnungsnummer fehlt.\n"
                       "• Rechnungssteller: Name fehlt.\n"
                       "• Rechnungsempfänger: Name fehlt.\n"
                       "• Position 1: Beschreibung fehlt.\n"
                       "• Es wurde keine gültige Rechnungsposition gefunden.\n"
                       "• Rechnungssteller: USt-IdNr. oder Steuernummer fehlt. Eine Rechnung "
                       "mit Umsatzsteuer muss eine der beiden nennen. Bitte im Reiter „Firma“ "
                       "eintragen und speichern.") +
            FAILED_CLOSING);
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Vorprüfung nicht bestanden. E-Rechnungsexport ist gesperrt."));
}

TEST(InvoiceCheck, APassedCheckUnlocksTheExportUntilAnotherInvoiceOrAFailedCheck) {
    // Must be declared before the editor, because the window takes the stored company data into
    // its seller fields while it is being built.
    const StoredCompany company;
    EditorWindow editor;
    MainWindow &window = editor.window;
    fill_valid_invoice(editor);
    // Net 100,00 at 19 % gives 19,00 tax and 119,00 in total. This is an ASSERT because everything
    // below relies on starting from a valid invoice.
    ASSERT_EQ(editor.totals(), (QStringList{"100,00", "19,00", "119,00"}));

    editor.dialogs->expect_information();
    window.check_btn->click();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Vorprüfung erfolgreich"));
    EXPECT_EQ(editor.dialogs->last().text, PASSED_TEXT);
    EXPECT_TRUE(window.export_zugferd_btn->isEnabled());
    EXPECT_EQ(window.status->text(),
              QStringLiteral("ZUGFeRD-Vorprüfung erfolgreich. E-Rechnungsexport freigeschaltet."));

    // Edits afterwards leave it unlocked: the export checks again itself.
    editor.edit_cell(0, COL_QUANTITY, QStringLiteral("2"));
    // The invoice is now invalid, yet the button stays enabled. Only the explicit check further
    // down locks it.
    window.buyer_name_edit->clear();
    EXPECT_TRUE(window.export_zugferd_btn->isEnabled());

    editor.dialogs->expect_warning();
    // The changed quantity gives no finding of its own, so the cleared buyer name is the only
    // bullet left in the list.
    window.validate_invoice_data();
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Der ZUGFeRD-Export wurde noch nicht erstellt:\n\n"
                             "• Rechnungsempfänger: Name fehlt.") +
                  FAILED_CLOSING);
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());

    // Restoring the name lets the check pass and unlock the export once more. Otherwise the lock
    // expected after new_invoice could just as well be the one left by the failed check.
    window.buyer_name_edit->setPlainText(QStringLiteral("Kunde AG"));
    editor.dialogs->expect_information();
    window.validate_invoice_data();
    ASSERT_TRUE(window.export_zugferd_btn->isEnabled());
    window.new_invoice();
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
}

// A date error uses neither the introduction nor the bullets of the other findings: the dialog
// shows its message followed directly by the closing text.
TEST(InvoiceCheck, ADateErrorComesAloneAfterEverythingElsePassed) {
    const StoredCompany company;
    EditorWindow editor;
    fill_valid_invoice(editor);
    // The text has the right shape but names a day that does not exist. All else is valid, so no
    // other finding can hide the date error.
    editor.window.service_date_edit->setText(QStringLiteral("31.02.2024"));
    editor.dialogs->expect_warning();
    editor.window.validate_invoice_data();
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Leistungsdatum: Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen.") +
                  FAILED_CLOSING);
}

TEST(InvoiceCheck, MapsWhatTheFormShowsAndChangesNothing) {
    const StoredCompany company;
    EditorWindow editor;
    MainWindow &window = editor.window;
    fill_valid_invoice(editor);
    window.date_edit->setDate(QDate(2024, 3, 15));
    // Snapshot of the form, compared field by field after the mapping to show that building the
    // map writes nothing back.
    const InvoiceFields before = window._read_form();

    const facturx::DataMap map = validate_zugferd_data(window);
    EXPECT_EQ(map.text(QStringLiteral("BT-1")), QStringLiteral("RE-1"));
    EXPECT_EQ(map.date(QStringLiteral("BT-2")), QDate(2024, 3, 15));
    EXPECT_EQ(map.map(QStringLiteral("BG-4")).text(QStringLiteral("addr_l1")),
              QStringLiteral("Musterweg 4"));
    // The line break of the buyer name field survives the mapping; both lines stay together in one
    // text.
    EXPECT_EQ(map.map(QStringLiteral("BG-7")).text(QStringLiteral("name")),
              QStringLiteral("Kunde AG\nEinkauf"));
    EXPECT_EQ(map.list(QStringLiteral("BG-25")).at(0).text(QStringLiteral("BT-130")),
              QStringLiteral("C62"));
    EXPECT_EQ(window._read_form().fields, before.fields);
    // Unlike validate_invoice_data, this function only returns the map. It opens no dialog, and
    // the export stays locked even though the data is valid.
    EXPECT_TRUE(editor.dialogs->calls().empty());
    EXPECT_FALSE(window.export_zugferd_btn->isEnabled());
}

}  // namespace
}  // namespace tarvello
