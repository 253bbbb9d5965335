// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "preflight_findings.h"
#include "tarvello/zugferd_export/preflight.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvello::zugferd_export {
namespace {

using testing::finding_thrown;

// Pins how text typed for amounts, dates and units becomes exact decimals, calendar days and unit
// codes, and which German finding is raised when it cannot. The tests walk tables that pair an
// input with its result. Refused input runs inside finding_thrown, whose returned message is
// compared in full, so rewording a finding means editing the expectation here too. The tests share
// no state, and a failing row of a table prints its input.
TEST(PreflightAmount, ReadsTypedAmountsExactlyKeepingTheirDecimals) {
    // A dot groups thousands only when a comma follows as decimal sign: "1.234,56" is 1234.56, but
    // "1.000" without a comma is one with three decimals, not a thousand. The last row fills the
    // supported range exactly, with 15 digits before and 10 after the comma.
    const std::pair<const char *, const char *> cases[] = {
        {"1.234,56", "1234.56"},
        {"  1.234,56 € ", "1234.56"},
        {"1.000", "1.000"},
        {"EUR 12,5", "12.5"},
        {"19 %", "19"},
        {"19,00", "19.00"},
        {"2,50", "2.50"},
        {"-5,00", "-5.00"},
        {"+7", "7"},
        {"1,5E3", "1500"},
        {"2e-2", "0.02"},
        {"1 000,00", "1000.00"},
        {"0,1", "0.1"},
        {"999999999999999,9999999999", "999999999999999.9999999999"},
    };
    for (const auto &[text, plain] : cases) {
        // The comparison is on text, so trailing zeros count: "19,00" must give "19.00", while "19
        // %" gives "19".
        EXPECT_EQ(_decimal(QString::fromUtf8(text), QStringLiteral("Betrag")).to_plain(), plain)
            << text;
    }
}

TEST(PreflightAmount, NamesTheLabelAndTheTextAsGivenWhenItIsNoAmount) {
    // Three outcomes are kept apart. Text with nothing left beside currency and percent signs is
    // missing, unreadable text is no amount, and a readable number can still be out of range: 1E15
    // needs 16 digits before the comma, 0,00000000001 needs 11 after it. "EUR" is dropped only in
    // capitals, so "eur 5" is refused. The quotation keeps the surrounding spaces, as " 1,2,3 "
    // shows.
    const std::pair<const char *, const char *> cases[] = {
        {"", "Nettobetrag: Angabe fehlt."},
        {" € % ", "Nettobetrag: Angabe fehlt."},
        {"EUR", "Nettobetrag: Angabe fehlt."},
        {"eur 5", "Nettobetrag: „eur 5“ ist kein gültiger Betrag."},
        {" 1,2,3 ", "Nettobetrag: „ 1,2,3 “ ist kein gültiger Betrag."},
        {"1.2.3", "Nettobetrag: „1.2.3“ ist kein gültiger Betrag."},
        {"zehn", "Nettobetrag: „zehn“ ist kein gültiger Betrag."},
        {"inf", "Nettobetrag: „inf“ ist kein gültiger Betrag."},
        {"NaN", "Nettobetrag: „NaN“ ist kein gültiger Betrag."},
        {"1\t000", "Nettobetrag: „1\t000“ ist kein gültiger Betrag."},
        {"١٢", "Nettobetrag: „١٢“ ist kein gültiger Betrag."},
        {"1E999999", "Nettobetrag: „1E999999“ ist kein gültiger Betrag."},
        {"1E15",
         "Nettobetrag: „1E15“ liegt außerhalb des unterstützten Bereichs (höchstens 15 "
         "Stellen vor und 10 Stellen nach dem Komma)."},
        {"-1.000.000.000.000.000,00",
         "Nettobetrag: „-1.000.000.000.000.000,00“ liegt außerhalb "
         "des unterstützten Bereichs (höchstens 15 Stellen vor und 10 "
         "Stellen nach dem Komma)."},
        {"0,00000000001",
         "Nettobetrag: „0,00000000001“ liegt außerhalb des unterstützten "
         "Bereichs (höchstens 15 Stellen vor und 10 Stellen nach dem Komma)."},
        {"1E-99999",
         "Nettobetrag: „1E-99999“ liegt außerhalb des unterstützten Bereichs "
         "(höchstens 15 Stellen vor und 10 Stellen nach dem Komma)."},
    };
    for (const auto &[text, message] : cases) {
        EXPECT_EQ(finding_thrown(
                      [&] { _decimal(QString::fromUtf8(text), QStringLiteral("Nettobetrag")); }),
                  message)
            << text;
    }
    // A null QString counts as missing, just like an empty one.
    EXPECT_EQ(finding_thrown([] { _decimal(QString(), QStringLiteral("Umsatzsteuer")); }),
              "Umsatzsteuer: Angabe fehlt.");
    // A long pasted text is quoted by its beginning only.
    const QString pasted = QStringLiteral("x").repeated(5000);
    // Of the 5000 characters 60 are quoted, and the ellipsis stands inside the closing quotation
    // mark.
    EXPECT_EQ(finding_thrown([&] { _decimal(pasted, QStringLiteral("Position 1, Menge")); }),
              "Position 1, Menge: „" + std::string(60, 'x') + "…“ ist kein gültiger Betrag.");
}

TEST(PreflightDate, ReadsEveryAcceptedFormAsACalendarDay) {
    // A week without a day means its Monday, so 2024-W11 is 11 March. The week's year can differ
    // from the calendar year: 2020-W53-7 falls on 3 January 2021. Two-digit years turn over
    // between 68, read as 2068, and 69, read as 1969.
    const std::pair<const char *, QDate> cases[] = {
        {"2024-03-15", QDate(2024, 3, 15)}, {"20240315", QDate(2024, 3, 15)},
        {"2024-W11-5", QDate(2024, 3, 15)}, {"2024W115", QDate(2024, 3, 15)},
        {"2024-W11", QDate(2024, 3, 11)},   {"2024W11", QDate(2024, 3, 11)},
        {"2020-W53-7", QDate(2021, 1, 3)},  {"2025-W01-1", QDate(2024, 12, 30)},
        {"15.03.2024", QDate(2024, 3, 15)}, {" 5.3.2024 ", QDate(2024, 3, 5)},
        {"15/3/2024", QDate(2024, 3, 15)},  {"15.03.24", QDate(2024, 3, 15)},
        {"1.1.68", QDate(2068, 1, 1)},      {"1.1.69", QDate(1969, 1, 1)},
        {"29.02.2024", QDate(2024, 2, 29)}, {"31.12.99", QDate(1999, 12, 31)},
    };
    for (const auto &[text, date] : cases) {
        EXPECT_EQ(_date(QString::fromUtf8(text), QStringLiteral("Datum")), date) << text;
    }
}

TEST(PreflightDate, RefusesImpossibleDaysPeriodsAndSurroundingText) {
    // 2021 has no week 53, unlike 2020 above. The hyphens of a week date must be used throughout
    // or not at all, so "2024-W115" and "2024W11-5" both fail.
    const char *const cases[] = {
        "",
        "31.02.2024",
        "29.02.2023",
        "2024-02-30",
        "2021-W53-1",
        "2024-W00",
        "2024-W11-8",
        "2024-W11-0",
        "2024-W115",
        "2024W11-5",
        "0000-01-01",
        "15.03.2024 - 31.03.2024",
        "am 15.03.2024",
        "15.3.202",
        "15-03-2024",
        "2024-3-15",
        "sofort",
        "15.03.2024x",
    };
    for (const char *text : cases) {
        // Unlike an amount, a refused date is not quoted, and an empty one gets the same message.
        EXPECT_EQ(finding_thrown(
                      [&] { _date(QString::fromUtf8(text), QStringLiteral("Leistungsdatum")); }),
                  "Leistungsdatum: Bitte ein gültiges Datum (TT.MM.JJJJ) eintragen.")
            << text;
    }
}

TEST(PreflightUnit, MapsTheKnownUnitsAndNamesTheOthers) {
    const std::pair<const char *, const char *> codes[] = {
        {"Stück", "C62"},     {"STK", "C62"},      {"Stk.", "C62"},   {"st", "C62"},
        {"Pauschale", "C62"}, {"pauschal", "C62"}, {"Tag", "DAY"},    {"Tage", "DAY"},
        {"Tag(e)", "DAY"},    {"Std.", "HUR"},     {"Stunde", "HUR"}, {"Stunden", "HUR"},
        {" h ", "HUR"},       {"km", "KMT"},       {"kg", "KGM"},     {"Liter", "LTR"},
        {"l", "LTR"},         {"m", "MTR"},        {"m²", "MTK"},     {"qm", "MTK"},
        {"m³", "MTQ"},        {"Monat", "MON"},    {"Woche", "WEE"},  {"Set", "SET"},
        {"Einheit", "C62"},
    };
    for (const auto &[unit, code] : codes) {
        EXPECT_EQ(_unit_code(QString::fromUtf8(unit)).toStdString(), code) << unit;
    }
    // The second column is the unit as the message shows it; an empty unit appears as "(leer)".
    const std::pair<const char *, const char *> refused[] = {
        {"Paket", "Paket"},
        {"Rolle", "Rolle"},
        {"m⁴", "m⁴"},
        {"", "(leer)"},
    };
    for (const auto &[unit, shown] : refused) {
        EXPECT_EQ(
            finding_thrown([&] { _unit_code(QString::fromUtf8(unit)); }),
            std::string("Position mit Einheit „") + shown +
                "“: Einheit ist nicht eindeutig zuordenbar. Bitte eine unterstützte Einheit "
                "verwenden (Stück, Stunde, Tag, Woche, Monat, Pauschale, Set, Einheit, km, m, "
                "m², m³, kg oder Liter).")
            << unit;
    }
}

TEST(PreflightCent, IsOneHundredthExactly) { EXPECT_EQ(CENT.to_plain(), "0.01"); }

}  // namespace
}  // namespace tarvello::zugferd_export
