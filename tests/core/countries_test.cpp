// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/countries.h"
#include "tarvello/core/postcode_forms.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

TEST(Countries, ReadsGermanAndEnglishNamesAndCapitalCodes) {
    // Names are read in any case, with blanks around them, with umlauts and ß written out and with
    // a leading article. Two-letter codes count only in capitals, so "AT" is read and "at" is not.
    // A near miss such as "Austrija" finds nothing instead of the closest name.
    const std::pair<const char *, const char *> cases[] = {
        {"Österreich", "AT"},
        {" oesterreich ", "AT"},
        {"AUSTRIA", "AT"},
        {"Schweiz", "CH"},
        {"Niederlande", "NL"},
        {"the netherlands", "NL"},
        {"Vereinigtes Königreich", "GB"},
        {"Grossbritannien", "GB"},
        {"United Kingdom", "GB"},
        {"UK", "GB"},
        {"U.S.A.", "US"},
        {"Vereinigte Staaten von Amerika", "US"},
        {"Frankreich", "FR"},
        {"Saudi Arabien", "SA"},
        {"Deutschland", "DE"},
        {"AT", "AT"},
        {"GB", "GB"},
        {"at", nullptr},
        {"XX", nullptr},
        {"Austrija", nullptr},
        {"Musterstadt", nullptr},
        {"", nullptr},
    };
    for (const auto &[text, code] : cases) {
        const std::optional<QString> found = country_code_of_name(QString::fromUtf8(text));
        // A null code stands for no country. It is replaced by empty text, because a null pointer
        // must not be turned into a string.
        EXPECT_EQ(found.value_or(QString()).toStdString(), code ? code : "") << text;
    }
}

TEST(Countries, ReadsPrefixesAndVatIdentifiers) {
    // Besides the two-letter codes there are short forms of one or three letters, such as A, F and
    // FIN. Small letters are refused here too.
    const std::pair<const char *, const char *> prefixes[] = {
        {"AT", "AT"}, {"A", "AT"},  {"CH", "CH"},   {"F", "FR"},     {"FIN", "FI"},
        {"D", "DE"},  {"NL", "NL"}, {"X", nullptr}, {"at", nullptr},
    };
    for (const auto &[prefix, code] : prefixes) {
        EXPECT_EQ(country_code_of_prefix(QString::fromLatin1(prefix)).value_or(QString()),
                  QString::fromLatin1(code ? code : ""))
            << prefix;
    }
    // The letters in front are not always the country code: EL stands for GR, and XI for GB.
    // Unlike a prefix on its own, an identifier may start with a blank and be in small letters.
    // Without letters in front there is no country.
    const std::pair<const char *, const char *> vat_ids[] = {
        {"ATU12345678", "AT"}, {" el123456789", "GR"},         {"XI123456789", "GB"},
        {"DE123456789", "DE"}, {"CHE-123.456.789 MWST", "CH"}, {"123456789", nullptr},
        {"", nullptr},
    };
    for (const auto &[vat_id, code] : vat_ids) {
        EXPECT_EQ(country_code_of_vat_id(QString::fromLatin1(vat_id)).value_or(QString()),
                  QString::fromLatin1(code ? code : ""))
            << vat_id;
    }
    EXPECT_EQ(german_country_name(QStringLiteral("GB")), QStringLiteral("Vereinigtes Königreich"));
    // An unknown code comes back unchanged. The next test relies on this and takes a name equal to
    // its code as a missing country.
    EXPECT_EQ(german_country_name(QStringLiteral("ZZ")), QStringLiteral("ZZ"));
}

// A country we can name but whose addresses we cannot read would pass no preflight.
TEST(Countries, EveryCountryAbroadHasAPostcodeForm) {
    // The list is written out by hand, so a country added elsewhere is tested here only once its
    // code is added too.
    const QString codes = QStringLiteral(
        "AT BE BG HR CY CZ DK EE FI FR GR HU IE IT LV LT LU MT NL PL PT RO SK SI ES SE IS LI NO "
        "CH GB US CA AU NZ JP CN KR IN SG HK TW TR IL AE SA UA RS BA ME MK AL MD BR MX ZA MC AD "
        "SM");
    for (const QString &code : codes.split(QLatin1Char(' '))) {
        EXPECT_NE(german_country_name(code), code) << code.toStdString();
        EXPECT_NE(postcode_form(code), nullptr) << code.toStdString();
    }
    // Germany has no form in this table, so a caller has to expect a null pointer for DE.
    EXPECT_EQ(postcode_form(QStringLiteral("DE")), nullptr);
}

}  // namespace
}  // namespace tarvello
