// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "painted_invoice.h"

namespace tarvello::testing {
namespace {

using PaintedText = PaintedInvoice;

// Fills the window's fields, paints the invoice and searches the text of the painted layout. The
// seller's lines, the bank details and the closing texts are not set here, so they have to come
// from full_profile.
TEST_F(PaintedText, CreatedInvoiceShowsHeadPositionsTotalsTextsAndFooter) {
    full_profile();
    // The semicolon separates the lines of the address; street and town are looked for separately
    // below.
    set_buyer(QStringLiteral("Kunde AG"), QStringLiteral("Weg 2;12345 Köln"));
    window->number_edit->setText(QStringLiteral("R-2024-001"));
    window->date_edit->setDate(QDate(2024, 3, 5));
    // The totals follow from this one row: 19 % of 1.037,44 is 197,1136, rounded to 197,11, and
    // together they make 1.234,55.
    set_rows({row("1", "Beratung", "1.037,44", "", "1.037,44")});
    const QString text = layout_text(paint());
    for (const char *expected : {"Muster GmbH · Hauptstraße 1 · 10115 Berlin · Deutschland",
                                 "Kunde AG",
                                 "Weg 2",
                                 "12345 Köln",
                                 "Rechnung",
                                 "Rechnungsnummer: R-2024-001",
                                 "Rechnungsdatum: 05.03.2024",
                                 "Vielen Dank für Ihren Auftrag.",
                                 "Beratung",
                                 "1.037,44 €",
                                 "Nettobetrag",
                                 "Umsatzsteuer 19 %",
                                 "197,11 €",
                                 "Gesamtbetrag",
                                 "1.234,55 €",
                                 "Zahlbar ohne Abzug.",
                                 "info@muster.de",
                                 "USt-IdNr.: DE123456789",
                                 "Steuernummer: 12/345/67890",
                                 "IBAN: DE02120300000000202051",
                                 "BIC: BYLADEM1001",
                                 "Seite 1"}) {
        // Tests only that each text occurs, not where or how often. A failure prints the whole
        // painted text along with the missing one.
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    }
    // The row's fourth value is empty, and no line or column about a discount may appear.
    EXPECT_FALSE(text.contains(QStringLiteral("Rabatt")));
}

}  // namespace
}  // namespace tarvello::testing
