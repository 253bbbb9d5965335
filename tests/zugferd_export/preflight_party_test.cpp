// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/preflight.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvello::zugferd_export {
namespace {

struct Split {
    const char *address;
    const char *street;
    const char *postcode;
    const char *city;
};

TEST(PreflightParty, SplitsStreetPostcodeAndTownOfOneOrSeveralLines) {
    const Split cases[] = {
        {"Musterweg 4, 12345 Musterstadt, Deutschland", "Musterweg 4", "12345", "Musterstadt"},
        {"Musterweg 4, D-12345 Musterstadt", "Musterweg 4, D-", "12345", "Musterstadt"},
        {"Musterweg 4; 12345 Musterstadt", "Musterweg 4;", "12345", "Musterstadt"},
        {"Musterweg 4\n12345 Musterstadt\nDeutschland", "Musterweg 4", "12345", "Musterstadt"},
        {"Firma X\r\n  Hof 2 ,\n\n12345   Bad  Musterstadt ,GERMANY", "Firma X, Hof 2 ,", "12345",
         "Bad Musterstadt"},
        {"Musterweg 4, 12345 Musterstadt, de", "Musterweg 4", "12345", "Musterstadt"},
        {"Postfach 10001 Zentrale, 12345 Musterstadt", "Postfach", "10001",
         "Zentrale, 12345 Musterstadt"},
        {"Musterweg 4 12345 Musterstadt\n99999 Anderswo", "Musterweg 4", "12345", "Musterstadt"},
        {"Weg 123456, 12345 Ort, DE", "Weg 123456", "12345", "Ort"},
    };
    for (const Split &split : cases) {
        const facturx::DataMap party = _party_address(
            QStringLiteral(" Muster GmbH "), QString::fromUtf8(split.address), QStringLiteral("X"));
        EXPECT_EQ(party.keys(),
                  (QStringList{"name", "addr_l1", "postcode", "city", "country_code"}))
            << split.address;
        EXPECT_EQ(party.text(QStringLiteral("name")).toStdString(), "Muster GmbH");
        EXPECT_EQ(party.text(QStringLiteral("addr_l1")).toStdString(), split.street)
            << split.address;
        EXPECT_EQ(party.text(QStringLiteral("postcode")).toStdString(), split.postcode)
            << split.address;
        EXPECT_EQ(party.text(QStringLiteral("city")).toStdString(), split.city) << split.address;
        EXPECT_EQ(party.text(QStringLiteral("country_code")).toStdString(), "DE");
    }
}

TEST(PreflightParty, KeepsTheLineBreaksOfANameAndAddsTheTaxNumbersGiven) {
    const facturx::DataMap party =
        _party_address(QStringLiteral("\n Kunde AG\nEinkauf \n"),
                       QStringLiteral("Weg 1, 12345 Ort"), QStringLiteral("Rechnungsempfänger"),
                       QStringLiteral(" 12/345 "), QStringLiteral(" DE999 "));
    EXPECT_EQ(party.keys(), (QStringList{"name", "addr_l1", "postcode", "city", "country_code",
                                         "tax_identifier", "vat_identifier"}));
    EXPECT_EQ(party.text(QStringLiteral("name")).toStdString(), "Kunde AG\nEinkauf");
    EXPECT_EQ(party.text(QStringLiteral("tax_identifier")).toStdString(), "12/345");
    EXPECT_EQ(party.text(QStringLiteral("vat_identifier")).toStdString(), "DE999");
    EXPECT_FALSE(_party_address(QStringLiteral("A"), QStringLiteral("Weg 1, 12345 Ort"),
                                QStringLiteral("X"), QStringLiteral(" "))
                     .contains(QStringLiteral("tax_identifier")));
}

TEST(PreflightParty, SaysWhatIsMissing) {
    const std::pair<const char *, const char *> postcode_unclear = {
        "",
        ": Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ und Ort angeben."};
    const struct {
        const char *name;
        const char *address;
        const char *message;
    } cases[] = {
        {" \n ", "", "Rechnungsempfänger: Name fehlt."},
        {"Kunde", " \n \t ", "Rechnungsempfänger: Adresse fehlt."},
        {"Kunde", "12345 Musterstadt",
         "Rechnungsempfänger: Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."},
        {"Kunde", "12345 Musterstadt, Weg 1",
         "Rechnungsempfänger: Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."},
        {"Kunde", "Weg 1, 1234 Musterstadt", nullptr},
        {"Kunde", "Weg 1, 123456", nullptr},
        {"Kunde", "Weg 1, 123456 Musterstadt", nullptr},
        {"Kunde", "Weg 1, 12345", nullptr},
        {"Kunde", "Weg 1, 12345, Deutschland", nullptr},
        {"Kunde", "Weg 1\n12345 ,", nullptr},
    };
    for (const auto &c : cases) {
        std::string message;
        try {
            _party_address(QString::fromUtf8(c.name), QString::fromUtf8(c.address),
                           QStringLiteral("Rechnungsempfänger"));
        } catch (const ExportPreflightError &finding) {
            message = finding.what();
        }
        EXPECT_EQ(message, c.message ? std::string(c.message)
                                     : std::string("Rechnungsempfänger") + postcode_unclear.second)
            << c.address;
    }
}

}  // namespace
}  // namespace tarvello::zugferd_export
