// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/zugferd_export/preflight.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvello::zugferd_export {
namespace {

// One address as typed and the parts expected from it. The country is not listed because each case
// here is to come out as DE.
struct Split {
    const char *address;
    const char *street;
    const char *postcode;
    const char *city;
};

// The first number of exactly five digits followed by a town splits the address: "Postfach 10001
// Zentrale, 12345 Musterstadt" is cut at 10001, and the six digits of "Weg 123456" are passed
// over. What stands before it becomes the street with its lines joined by ", ", so a "D-" or a
// semicolon stays there. The town runs on past a comma but not past a line break, and a country at
// the end is taken off in upper or lower case, by name or as "de".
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
        // The name has blanks around it to show that they are trimmed. No tax numbers are passed,
        // so the map must hold just the five address keys.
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

// Line breaks inside the name survive while those around it go, unlike in the address, where lines
// are joined by commas. The tax numbers are trimmed and follow the address keys in the map.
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
    // A tax number of one blank must leave its key out altogether, not store an empty text.
    EXPECT_FALSE(_party_address(QStringLiteral("A"), QStringLiteral("Weg 1, 12345 Ort"),
                                QStringLiteral("X"), QStringLiteral(" "))
                     .contains(QStringLiteral("tax_identifier")));
}

TEST(PreflightParty, SaysWhatIsMissing) {
    // The second text is the ending shared by the cases below that have no message of their own;
    // the party's label is put in front of it when comparing.
    const std::pair<const char *, const char *> postcode_unclear = {
        "",
        ": Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ und Ort angeben."};
    // The first case lacks both name and address and reports the name, so that check comes first.
    // A street written after the town does not count as one. A nullptr message stands for the
    // shared text: four or six digits are no postcode, and 12345 without a town is not enough, not
    // even with a country or a stray comma behind it.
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
        // Stays empty when nothing is thrown. As no expected text is empty, an address that is
        // wrongly accepted fails the comparison too.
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

// An address as typed, the buyer's VAT id, and the map entries expected from the two.
struct Foreign {
    const char *address;
    const char *vat_id;
    const char *street;
    const char *postcode;  // nullptr: none in the map
    const char *city;
    const char *country;
    // With nullptr the test expects no country_subdivision key at all, so rows without a state can
    // leave this member out.
    const char *subdivision = nullptr;
};

// A country named in the last part decides how the postcode is read: 75001 Paris with "Frankreich"
// is French although five digits would also fit a German town. Prefixes such as "AT-", "A-" and
// "NL-" name the country too and are removed from the result, whereas the German "D-" stays in the
// street. A British postcode may stand before or after the town, a US state gets a key of its own,
// and an Irish address may have no postcode.
TEST(PreflightParty, ReadsABuyerAbroadByItsCountrysPostcodeForm) {
    const Foreign cases[] = {
        {"Wiener Str. 1, 1010 Wien, Österreich", "", "Wiener Str. 1", "1010", "Wien", "AT"},
        {"Wiener Str. 1\n1010 Wien\nAustria", "", "Wiener Str. 1", "1010", "Wien", "AT"},
        {"Wiener Str. 1, AT-1010 Wien", "", "Wiener Str. 1", "1010", "Wien", "AT"},
        {"Hauptplatz 3, A-8010 Graz", "", "Hauptplatz 3", "8010", "Graz", "AT"},
        {"Hauptplatz 3\nA-8010 Graz\nÖsterreich", "", "Hauptplatz 3", "8010", "Graz", "AT"},
        {"Bahnhofstrasse 1, 8001 Zürich, Schweiz", "", "Bahnhofstrasse 1", "8001", "Zürich", "CH"},
        {"Damrak 1, 1012 AB Amsterdam, Niederlande", "", "Damrak 1", "1012 AB", "Amsterdam", "NL"},
        {"Damrak 1 1012AB Amsterdam, NL", "", "Damrak 1", "1012AB", "Amsterdam", "NL"},
        {"Damrak 1, NL-1012 AB Amsterdam, Niederlande", "", "Damrak 1", "1012 AB", "Amsterdam",
         "NL"},
        {"10 Downing Street, London SW1A 2AA, United Kingdom", "", "10 Downing Street", "SW1A 2AA",
         "London", "GB"},
        {"Firma Ltd\n10 Downing Street\nLondon\nSW1A 2AA\nUK", "", "Firma Ltd, 10 Downing Street",
         "SW1A 2AA", "London", "GB"},
        {"10 Downing Street, SW1A 2AA London, GB", "", "10 Downing Street", "SW1A 2AA", "London",
         "GB"},
        {"12 rue de Rivoli, 75001 Paris, Frankreich", "", "12 rue de Rivoli", "75001", "Paris",
         "FR"},
        {"Via Roma 1, 00184 Roma, Italien", "", "Via Roma 1", "00184", "Roma", "IT"},
        {"Calle Mayor 5, 28013 Madrid, Spain", "", "Calle Mayor 5", "28013", "Madrid", "ES"},
        {"ul. Marszałkowska 1, 00-950 Warszawa, Polen", "", "ul. Marszałkowska 1", "00-950",
         "Warszawa", "PL"},
        {"Rua Augusta 10, 1100-148 Lisboa, Portugal", "", "Rua Augusta 10", "1100-148", "Lisboa",
         "PT"},
        {"Drottninggatan 1, 111 51 Stockholm, Schweden", "", "Drottninggatan 1", "111 51",
         "Stockholm", "SE"},
        {"Strøget 1, 1050 København K, Dänemark", "", "Strøget 1", "1050", "København K", "DK"},
        {"1 Main Street, Dublin 2, Irland", "", "1 Main Street", nullptr, "Dublin 2", "IE"},
        {"1 Main Street, Dublin 2 D02 X285, Ireland", "", "1 Main Street", "D02 X285", "Dublin 2",
         "IE"},
        {"350 Fifth Avenue, New York, NY 10118, USA", "", "350 Fifth Avenue", "10118", "New York",
         "US", "NY"},
        {"1600 Amphitheatre Pkwy\nMountain View CA 94043\nUnited States", "",
         "1600 Amphitheatre Pkwy", "94043", "Mountain View", "US", "CA"},
        {"350 Fifth Avenue, 10118 New York, US", "", "350 Fifth Avenue", "10118", "New York", "US"},
        // Without a country named, the VAT id's country where the address is no German one.
        {"Kundenstraße 1, 54321 Kundenstadt", "FR61954506077", "Kundenstraße 1", "54321",
         "Kundenstadt", "DE"},
        {"Wiener Str. 1, 1010 Wien", "ATU12345678", "Wiener Str. 1", "1010", "Wien", "AT"},
        {"Odos Ermou 1, 105 57 Athen", "EL123456789", "Odos Ermou 1", "105 57", "Athen", "GR"},
        {"Kundenstraße 1, 54321 Kundenstadt", "ATU12345678", "Kundenstraße 1", "54321",
         "Kundenstadt", "DE"},
        {"Kundenstraße 1, 54321 Kundenstadt, Deutschland", "FR61954506077", "Kundenstraße 1",
         "54321", "Kundenstadt", "DE"},
        {"Kundenstraße 1, D-54321 Kundenstadt", "", "Kundenstraße 1, D-", "54321", "Kundenstadt",
         "DE"},
    };
    for (const Foreign &c : cases) {
        // Names the address in each failure of this pass, since the checks below do not print it
        // themselves.
        SCOPED_TRACE(c.address);
        // The VAT id goes in as the last argument, which serves to find the country. The two tax
        // numbers before it are empty, so no vat_identifier key appears even in the rows that have
        // an id. An id loses to an address that reads as German: 54321 Kundenstadt with a French
        // id stays DE, but 1010 Wien with an Austrian one becomes AT, and the prefix EL becomes
        // GR.
        const facturx::DataMap party =
            _buyer_address(QStringLiteral("Kunde"), QString::fromUtf8(c.address),
                           QStringLiteral("Rechnungsempfänger"), QString(), QString(),
                           QString::fromLatin1(c.vat_id));
        // The expected keys are built in the order of the map: the postcode is dropped where there
        // is none, and the subdivision follows the country code.
        QStringList keys{"name", "addr_l1", "postcode", "city", "country_code"};
        if (!c.postcode) {
            keys.removeAll(QStringLiteral("postcode"));
        }
        if (c.subdivision) {
            keys << QStringLiteral("country_subdivision");
            EXPECT_EQ(party.text(QStringLiteral("country_subdivision")).toStdString(),
                      c.subdivision);
        }
        // A wrong set of keys ends the whole test here, so the remaining addresses are not tried;
        // the value checks below rely on the keys being there.
        ASSERT_EQ(party.keys(), keys);
        EXPECT_EQ(party.text(QStringLiteral("addr_l1")).toStdString(), c.street);
        if (c.postcode) {
            EXPECT_EQ(party.text(QStringLiteral("postcode")).toStdString(), c.postcode);
        }
        EXPECT_EQ(party.text(QStringLiteral("city")).toStdString(), c.city);
        EXPECT_EQ(party.text(QStringLiteral("country_code")).toStdString(), c.country);
    }
}

// Compares the complete maps of both functions, so reading a German address through the buyer's
// path may not change a single entry. That covers the odd results too, such as the "D-" left in
// the street. "B-12 Gewerbehof" begins with a letter and a hyphen before digits, much like "A-8010
// Graz", and must still be read as part of the street.
TEST(PreflightParty, ABuyerInGermanyReadsAsEverySellerDoes) {
    for (const char *address :
         {"Musterweg 4, 12345 Musterstadt, Deutschland", "Musterweg 4, D-12345 Musterstadt",
          "Firma X\r\n  Hof 2 ,\n\n12345   Bad  Musterstadt ,GERMANY",
          "Postfach 10001 Zentrale, 12345 Musterstadt", "Musterweg 4 12345 Musterstadt",
          "B-12 Gewerbehof, 12345 Musterstadt"}) {
        // The id is passed to the buyer's function twice, once as the entry for the map and once
        // to find the country; the other function takes it just for the map. Neither an empty nor
        // a German id may make a difference.
        for (const char *vat_id : {"", "DE123456789"}) {
            EXPECT_EQ(_buyer_address(QStringLiteral("Kunde"), QString::fromUtf8(address),
                                     QStringLiteral("X"), QStringLiteral("12/345"),
                                     QString::fromLatin1(vat_id), QString::fromLatin1(vat_id)),
                      _party_address(QStringLiteral("Kunde"), QString::fromUtf8(address),
                                     QStringLiteral("X"), QStringLiteral("12/345"),
                                     QString::fromLatin1(vat_id)))
                << address;
        }
    }
}

// Once the country is known, the message gives its German name, even for "NL", and an example in
// that country's form: 1012 without its two letters is not enough for Amsterdam. If the country
// came from the VAT id, the message says so and also suggests naming the country in the address.
// "Austrija" is not recognised, so the text explains where to write the country; an address that
// simply ends after the town gets the short German message. Ireland can do without a postcode but
// not without a street.
TEST(PreflightParty, SaysWhatABuyerAbroadNeeds) {
    const struct {
        const char *address;
        const char *vat_id;
        const char *message;
    } cases[] = {
        {"Wiener Str. 1, Wien, Österreich", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten für Österreich nicht sicher erkannt "
         "werden. Bitte PLZ und Ort in der Form „1010 Wien“ angeben."},
        {"Damrak 1, 1012 Amsterdam, NL", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten für Niederlande nicht sicher erkannt "
         "werden. Bitte PLZ und Ort in der Form „1012 AB Amsterdam“ angeben."},
        {"10 Downing Street, London, Vereinigtes Königreich", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten für Vereinigtes Königreich nicht "
         "sicher erkannt werden. Bitte PLZ und Ort in der Form „London SW1A 1AA“ angeben."},
        {"1010 Wien, Österreich", "",
         "Rechnungsempfänger: Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."},
        {"Dublin 2, Irland", "",
         "Rechnungsempfänger: Straße/Hausnummer fehlt vor der PLZ-/Ort-Zeile."},
        {"Wiener Str. 1, 1010 Wien, Austrija", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ "
         "und Ort angeben. Liegt die Anschrift im Ausland, bitte das Land in die letzte Zeile der "
         "Anschrift schreiben, z. B. „Österreich“ oder „AT“."},
        {"12 rue de Rivoli, Paris", "FR61954506077",
         "Rechnungsempfänger: Postleitzahl und Ort konnten für Frankreich (Land der USt-IdNr.) "
         "nicht sicher erkannt werden. Bitte PLZ und Ort in der Form „75001 Paris“ angeben oder "
         "das Land der Anschrift in ihre letzte Zeile schreiben, z. B. „Österreich“."},
        // Without a country or a VAT id the address is read as a German one, as it always was.
        {"Wiener Str. 1, 1010 Wien", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ "
         "und Ort angeben."},
        {"Musterweg 4, Musterstadt, Deutschland", "",
         "Rechnungsempfänger: Postleitzahl und Ort konnten nicht sicher erkannt werden. Bitte PLZ "
         "und Ort angeben."},
    };
    for (const auto &c : cases) {
        std::string message;
        try {
            _buyer_address(QStringLiteral("Kunde"), QString::fromUtf8(c.address),
                           QStringLiteral("Rechnungsempfänger"), QString(), QString(),
                           QString::fromLatin1(c.vat_id));
        } catch (const ExportPreflightError &finding) {
            message = finding.what();
        }
        // Compares the whole text, so the advice at the end of a message is checked along with its
        // beginning. An address that passes without a finding leaves the text empty and fails
        // here.
        EXPECT_EQ(message, c.message) << c.address;
    }
}

}  // namespace
}  // namespace tarvello::zugferd_export
