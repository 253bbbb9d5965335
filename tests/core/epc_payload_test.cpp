// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/epc_payload.h"

#include <gtest/gtest.h>

namespace tarvello {
namespace {

// Takes amounts with a decimal point, not a comma. The text must be readable, since the result is
// dereferenced unchecked.
Decimal euros(const char *text) { return *Decimal::from_plain(text); }

TEST(EpcPayload, WritesTheFieldsOfAGiroCodeInTheirOrder) {
    // A reader knows the fields by their line alone, so the two empty lines before the reference
    // must stay. Blanks are taken out of the IBAN, and 1422.5 is written with two decimals.
    EXPECT_EQ(epc_payload("BYLADEM1001", "Muster GmbH", "DE02 1203 0000 0000 2020 51",
                          euros("1422.5"), "RE-2025-0001"),
              QStringLiteral("BCD\n002\n1\nSCT\nBYLADEM1001\nMuster GmbH\nDE02120300000000202051\n"
                             "EUR1422.50\n\n\nRE-2025-0001"));
}

TEST(EpcPayload, RefusesWhatWouldSendMoneyAstrayAndTrimsWhatIsTooLong) {
    const QString iban = QStringLiteral("DE02120300000000202051");
    struct Case {
        const char *name;
        QString bic, payee, account;
        const char *amount;
        QString reference;
        std::optional<QString> expected;
    };
    // The four lines that start each payload. A missing BIC still takes up its own line, which is
    // why some rows go on with an empty one.
    const QString head = QStringLiteral("BCD\n002\n1\nSCT\n");
    // Amounts are rounded with halves away from zero: 0.005 becomes 0.01 and is payable, where
    // rounding to even would leave nothing to pay. A line break in the payee or the reference
    // becomes a blank, as it would otherwise push the following fields one line down.
    const Case cases[] = {
        {"wrong check digits", "", "Muster", "DE03120300000000202051", "10", "R", std::nullopt},
        {"no IBAN form", "", "Muster", "1234", "10", "R", std::nullopt},
        {"no name", "", "  ", iban, "10", "R", std::nullopt},
        {"nothing to pay", "", "Muster", iban, "0", "R", std::nullopt},
        {"a credit", "", "Muster", iban, "-5", "R", std::nullopt},
        {"above the limit", "", "Muster", iban, "1000000000", "R", std::nullopt},
        {"the smallest amount, no BIC, lower case IBAN", "", "Muster",
         "de02 1203 0000 0000 2020 51", "0.005", "R",
         head + "\nMuster\n" + iban + "\nEUR0.01\n\n\nR"},
        {"line breaks cannot shift fields", " byla dem1001 ", "Muster\nGmbH", iban, "7", "RE\n1",
         head + "BYLADEM1001\nMuster GmbH\n" + iban + "\nEUR7.00\n\n\nRE 1"},
        {"long texts cut to 70 and 140", "", QString(80, 'N'), iban, "1", QString(150, 'R'),
         head + "\n" + QString(70, 'N') + "\n" + iban + "\nEUR1.00\n\n\n" + QString(140, 'R')},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(epc_payload(c.bic, c.payee, c.account, euros(c.amount), c.reference), c.expected)
            << c.name;
    }
}

}  // namespace
}  // namespace tarvello
