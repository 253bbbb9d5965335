// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/labelled_values.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

// Each text goes through all four functions, and an empty column means that the function must find
// nothing. A row thus also checks that one label is not taken for another.
struct Case {
    const char *name;
    const char *text;
    const char *tax_number;
    const char *vat_id;
    const char *payment_terms;
    const char *due_date;
};

// The first label with a value counts, and the value ends with its line, where U+2028 is a line
// end too. On a shared footer line each number stops before the next label. One clause can serve
// two functions: "Zahlbar sofort, fällig am 05.03.2024" gives the payment terms up to the line end
// and also the due date.
TEST(LabelledValues, FirstLabelledValueOfItsLine) {
    const Case cases[] = {
        {"each label on its own line",
         "Rechnungsnummer: RE-7\nfällig am: 15.04.2016\nZahlbar: per Lastschrift\n"
         "Steuernummer: 12/345/67890\nUSt-IdNr.: DE123456789",
         "12/345/67890", "DE123456789", "per Lastschrift", "15.04.2016"},
        {"both numbers on one footer line, each only its own part; the first of each counts",
         "Steuernummer: 43/123/45678   USt-IdNr.: DE298765432\n"
         "Umsatzsteuer-ID DE111 Steuernummer 11/222",
         "43/123/45678", "DE298765432", "", ""},
        {"labels in any case, without a colon",
         "STEUERNUMMER 11/222\numsatzsteuer-id DE111\nZAHLUNGSZIEL 14 Tage\n"
         "FÄLLIGKEITSDATUM 1.2.2024",
         "11/222", "DE111", "14 Tage", "1.2.2024"},
        {"a value never reaches past its line",
         "Zahlungsbedingungen:\nsofort\nSteuernummer:\u2028 11/222", "", "", "", ""},
        {"a due date must be a date", "fällig am Montag", "", "", "", ""},
        {"no label", "Rechnung 7\nBetrag 10,00", "", "", "", ""},
        {"the payment clause runs to the end of its line", "Zahlbar sofort, fällig am 05.03.2024",
         "", "", "sofort, fällig am 05.03.2024", "05.03.2024"},
    };
    for (const Case &c : cases) {
        // Adds the row name to the failures of the four checks below.
        SCOPED_TRACE(c.name);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(labelled_tax_number(text), QString::fromUtf8(c.tax_number));
        EXPECT_EQ(labelled_vat_id(text), QString::fromUtf8(c.vat_id));
        EXPECT_EQ(labelled_payment_terms(text), QString::fromUtf8(c.payment_terms));
        EXPECT_EQ(labelled_due_date(text), QString::fromUtf8(c.due_date));
    }
}

}  // namespace
}  // namespace tarvello::parser
