// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/recipient_payment.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

// Feeds short invoice texts to the recipient and payment helpers and compares the pair of strings
// each returns. Both tests share this table row and loop over their cases, printing the case name
// on a failure. A text in which nothing is recognised is expected to give empty strings, not an
// error.
struct Case {
    const char *name;
    const char *text;
    // The recipient's name in the first test, the payment clause in the second; `second` is the
    // address or the ISO due date.
    const char *first;
    const char *second;
};

TEST(Recipient, GreetingWayAndMarkerWay) {
    // In the first case "Frau" is left out, "Erika Muster" becomes the name, and the lines after
    // it are joined by a comma across the blank line. A marker block ends at its blank line
    // instead: "Rest" is not part of the address after "Lager 3".
    const Case cases[] = {
        {"greeting way",
         "Ostrelin GmbH\nRechnungsnummer: 7\nKunden Nr. 12\nFrau\nErika Muster\nWeg 1\n\n12345 "
         "Ort\n"
         "Sehr geehrter Herr Muster,",
         "Erika Muster", "Weg 1, 12345 Ort"},
        {"greeting way, one line is no block",
         "Rechnungsdatum: 1.2.2016\nHerr\nErika Muster\nGuten Tag Frau Muster\nWeg "
         "1\nRechnungsnummer 4",
         "", ""},
        {"labels only below the greeting: marker way",
         "Ostrelin GmbH · Hauptstr. 1\nOstrelin GmbH\nSeite 1 von 2\n\nFirma\nBau AG\nLager "
         "3\n\nRest\n"
         "Hallo zusammen,\nRechnungsnummer: 12",
         "Bau AG", "Lager 3"},
        {"marker way keeps seller lines once started",
         "Absender\nBau AG\nc/o Ostrelin GmbH\n\nInvoice No 5", "Bau AG", "c/o Ostrelin GmbH"},
        {"marker on the first lines", "Rechnungsnummer 5\nBau AG\nLager 3", "", ""},
        {"no marker", "Absender\nBau AG\nLager 3\n", "", ""},
        {"Hallo must be a word", "Absender\nBau AG\nLager 3\nHallodri 1\nDatum: 5.3.2016", "Bau AG",
         "Lager 3, Hallodri 1"},
    };
    for (const Case &c : cases) {
        const auto [name, address] = _extract_recipient(QString::fromUtf8(c.text));
        EXPECT_EQ(name, QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(address, QString::fromUtf8(c.second)) << c.name;
    }
}

TEST(PaymentDetails, ClauseAndDueDate) {
    // Clause and due date are looked for independently: "Zahlbar bis zum 15.04.2016" gives both,
    // while "Fällig am 01.05.2016" gives only the date and leaves the clause to the next line.
    // Runs of spaces inside a clause shrink to one.
    const Case cases[] = {
        {"within days", "Danke.\nZahlbar innerhalb von 14 Tagen ohne Abzug.",
         "Zahlbar innerhalb von 14 Tagen ohne Abzug.", ""},
        {"until date", "Zahlbar bis zum 15.04.2016", "Zahlbar bis zum 15.04.2016", "2016-04-15"},
        {"no pattern", "zahlbar in 14 Tagen", "", ""},
        {"first line wins over pattern order", "Bitte überweisen Sie sofort.\nZahlbar sofort",
         "Bitte überweisen Sie sofort.", ""},
        {"clause starts at its keyword", "Hinweis: bei Zahlung   innerhalb 7 Tagen 2 % Skonto",
         "bei Zahlung innerhalb 7 Tagen 2 % Skonto", ""},
        {"keyword without its later word",
         "Bitte überweisen Sie den Betrag.\nZahlungsziel: 30 Tage", "Zahlungsziel: 30 Tage", ""},
        {"label alone", "Zahlungsbedingungen", "", ""},
        {"due date", "Fällig am 01.05.2016\nZahlbar bis zum 02.05.2016",
         "Zahlbar bis zum 02.05.2016", "2016-05-01"},
        {"due date label with colon", "Fälligkeitsdatum : 1.5.2016", "", "2016-05-01"},
        {"colon after am", "fällig am: 01.05.2016", "", ""},
    };
    for (const Case &c : cases) {
        const auto [clause, due] = _extract_payment_details(QString::fromUtf8(c.text));
        EXPECT_EQ(clause, QString::fromUtf8(c.first)) << c.name;
        // Compared in every case, so a clause that wrongly yields a date fails too.
        EXPECT_EQ(due, QString::fromUtf8(c.second)) << c.name;
    }
}

}  // namespace
}  // namespace tarvello::parser
