// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/line_items.h"
#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/item_description.h"
#include "tarvello/parser/text_helpers.h"

#include "item_rows.h"
#include "qstring_printer.h"
#include "random_text.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvello::parser {
namespace {

// One case for a reader of items. The expected strings are what rows() prints for an item:
// position, quantity, unit, description, unit price, line total and kind, parted by bars. Nothing
// between two bars means that the value was not found.
struct Table {
    const char *name;
    const char *text;
    QStringList expected;
};

// A position number opens an item, and the lines after it add to that item until the next number
// or a summary line. This is why the same invoice reads alike with one line per item and with one
// cell per line.
TEST(ExtractItems, ReadsNumberedPositionTables) {
    // In "1 2 Std. Beratung" the first number is the position and the second the quantity. A head
    // reading "Position" does not open a table. Two bare amounts after "Pauschale Einrichtung" are
    // no price pair without a currency sign and stay in the description. Page footers, bank lines
    // and a repeated head inside an item are dropped, so "Workshop" and "vor Ort" still join,
    // while a total ends the table and keeps "Nachwort" out. "abzgl." makes an adjustment, the
    // plural "Anzahlungen" does not. An item without any description gets a placeholder asking the
    // user to add one.
    const Table tables[] = {
        {"one line per item",
         "Pos. Menge Beschreibung Einzelpreis Gesamtpreis\n"
         "1 2 Std. Beratung 80,00 € 160,00 €\n"
         "2 1 Pauschal Einrichtung 50,00 € 50,00 €\n"
         "Zwischensumme 210,00 €",
         {"1|2|Std.|Beratung|80,00|160,00|service",
          "2|1|Pauschale|Einrichtung|50,00|50,00|service"}},
        {"one cell per line",
         "Pos.\nBeschreibung\nMenge\nEinzelpreis\nGesamtpreis\n"
         "1\nBeratung\n2 Std.\n80,00\n160,00\n"
         "2\nEinrichtung\n1 Pauschal\n50,00\n50,00\nZwischensumme\n210,00",
         {"1|2|Std.|Beratung|80,00|160,00|service",
          "2|1|Pauschale|Einrichtung|50,00|50,00|service"}},
        {"bare number starts an item",
         "Pos Text\n1. Beratung 100,00 € 100,00 €\n3\nSchulung 200,00 € 200,00 €",
         {"1|||Beratung|100,00|100,00|service", "3|||Schulung|200,00|200,00|service"}},
        {"no Pos header", "Position Bezeichnung Betrag\n1. Beratung 100,00 € 100,00 €", {}},
        {"Pauschale keeps its word",
         "Pos.\n1. Pauschale Einrichtung 500,00 € 500,00 €",
         {"1|1|Pauschale|Pauschale Einrichtung|500,00|500,00|service"}},
        {"Pauschal leaves the description",
         "Pos.\n1. Pauschal Einrichtung 500,00 € 500,00 €",
         {"1|1|Pauschale|Einrichtung|500,00|500,00|service"}},
        {"Pauschale without currency has no price pair",
         "Pos.\n1. Pauschale Einrichtung 500,00 500,00",
         {"1|1|Pauschale|Pauschale Einrichtung 500,00 500,00|||service"}},
        {"tax percentage leaves the description",
         "Pos.\n1. Beratung zzgl. USt 19 % 100,00 € 100,00 €\n2. Rabatt 100% 5,00 € 5,00 €",
         {"1|||Beratung zzgl|100,00|100,00|service", "2|||Rabatt 100|5,00|5,00|service"}},
        {"lone amount line",
         "Pos.\n1\n150,00 €",
         {"1|||Beschreibung bitte ergänzen|150,00|150,00|service"}},
        {"adjustment line",
         "Pos.\n1. Umsetzung 1.000,00 € 1.000,00 €\n2. abzgl. 1. AR vom 01.02.2016 -500,00 € "
         "-500,00 €\n"
         "3. Anzahlungen Übersicht",
         {"1|||Umsetzung|1.000,00|1.000,00|service",
          "2|||abzgl. 1. AR vom 01.02.2016|-500,00|-500,00|adjustment",
          "3|||Anzahlungen Übersicht|||service"}},
        {"footer, bank line and repeated head inside an item",
         "Pos. Beschreibung Menge\n1 3 Tage Workshop\nSeite 2 von 3\nBankverbindung: Aurener Bank\n"
         "Pos. Beschreibung Menge\nvor Ort 900,00 € 2.700,00 €\nGesamt Nettobetrag 2.700,00\n"
         "Nachwort 5,00 € 5,00 €",
         {"1|3|Tage|Workshop vor Ort|900,00|2.700,00|service"}},
        {"Tag(e) is normalised",
         "Pos.\n1 2 TAG(E) Montage 400,00 € 800,00 €",
         {"1|2|Tag(e)|Montage|400,00|800,00|service"}},
        {"quantity before the description without unit",
         "Pos.\n1\n5 Lampen 10,00 € 50,00 €",
         {"1|5||Lampen|10,00|50,00|service"}},
        {"repeated parts merge",
         "Pos.\n1. Wartung\nWartung Heizung\nHeizung\n- \n120,00 € 120,00 €",
         {"1|||Wartung Heizung|120,00|120,00|service"}},
    };
    for (const Table &table : tables) {
        EXPECT_EQ(rows(_extract_items(QString::fromUtf8(table.text))), table.expected)
            << table.name;
    }
}

TEST(PositionStarts, NeedATableHeadAndSkipSummaries) {
    // Line indexes count from 0. "1. Vorwort" comes before the first head and is ignored. After
    // the Zwischensumme nothing counts until the next head at index 6. Positions need not rise, as
    // 7 follows 12. A bare 42 opens an item with an empty rest, whereas a bare 999 does not.
    const QStringList lines = {
        "1. Vorwort", "Pos. Text",     "1. Beratung", "Zwischensumme 5,00",
        "Z 12",       "Seite 2 von 3", "Pos. Text",   "12 2,5 Stunden Arbeit",
        "7 2 Kisten", "999",           "42",          "Positionen 3"};
    QStringList found;
    for (const PositionStart &start : _position_starts(lines)) {
        // The two strings go into one arg() call, which replaces both markers in a single pass, so
        // a percent sign with a digit in the position cannot be taken for a marker.
        found.append(QStringLiteral("%1:%2:%3").arg(start.line).arg(start.position, start.rest));
    }
    EXPECT_EQ(found,
              (QStringList{"2:1:Beratung", "7:12:2,5 Stunden Arbeit", "8:7:2 Kisten", "10:42:"}));
}

TEST(LineParts, QuantityAndPricePair) {
    // Both helpers write "-" for no result, which keeps a missing value apart from one with empty
    // parts.
    const auto quantity = [](const char *line) {
        const auto q = _parse_quantity(QString::fromUtf8(line));
        return q ? q->first + QLatin1Char('|') + q->second : QStringLiteral("-");
    };
    // Spellings are brought to one unit and a decimal comma becomes a point, also where the unit
    // touches the number. A unit outside the known spellings, such as the singular "Stunde",
    // yields no quantity at all.
    EXPECT_EQ(quantity("2 Tagessätze"), QStringLiteral("2|Tage"));
    EXPECT_EQ(quantity("1,5Std."), QStringLiteral("1.5|Std."));
    EXPECT_EQ(quantity("3 Stunde"), QStringLiteral("-"));
    // "Pauschal" alone means a quantity of 1, but "Pauschale" does not, which fits the table case
    // above where that word stays in the description.
    EXPECT_EQ(quantity("Pauschal"), QStringLiteral("1|Pauschale"));
    EXPECT_EQ(quantity("Pauschale"), QStringLiteral("-"));

    const auto pair = [](const char *line) {
        const auto p = _price_pair(QString::fromUtf8(line));
        return p ? p->first + QLatin1Char('|') + p->second : QStringLiteral("-");
    };
    // With three amounts the last two form the pair. Without a currency the line must consist of
    // the two amounts alone or begin with a quantity and unit. After other text they could be
    // anything, so "Text 10,00 20,00" gives none.
    EXPECT_EQ(pair("Arbeit 1,00 2,00 3,00 eur"), QStringLiteral("2,00|3,00"));
    EXPECT_EQ(pair(" 10,00  20,00 "), QStringLiteral("10,00|20,00"));
    EXPECT_EQ(pair("Text 10,00 20,00"), QStringLiteral("-"));
    EXPECT_EQ(pair("2 Stk 10,00 20,00"), QStringLiteral("10,00|20,00"));
    EXPECT_EQ(pair("Summe 20,00 €"), QStringLiteral("-"));
}

TEST(FreeformItems, TakeUnnumberedAmountLinesOnlyAsAList) {
    // At least two usable lines are needed, and a sum does not count towards them, so one service
    // with its total gives nothing. The third case mixes in amounts that are not sales: account
    // data, calculations, "ab" prices, tax and an invoice number. Just Fahrt and Hotel remain,
    // numbered 1 and 2, and the colon or dash before an amount is trimmed off.
    const Table tables[] = {
        {"two items, sum excluded",
         "Beratung März: 450,00 €\nFahrtkosten 50,00\nSumme 500,00 €",
         {"1|1||Beratung März|450,00|450,00|service", "2|1||Fahrtkosten|50,00|50,00|service"}},
        {"one line is no list", "Beratung März: 450,00 €\nSumme 450,00 €", {}},
        {"exclusions",
         "Tel. 555\nIBAN DE12 345,78\n2 x 25,00 € 50,00 €\n1x5,00; 2 × 3,00 + 9,00\nab 12,00\n"
         "Ab-12 5,00\nMwSt 19,00\nRechnung Nr 12,00\nFahrt 10,00 EUR\nHotel - 80,00",
         {"1|1||Fahrt|10,00|10,00|service", "2|1||Hotel|80,00|80,00|service"}},
    };
    for (const Table &table : tables) {
        EXPECT_EQ(rows(_extract_freeform_items(QString::fromUtf8(table.text))), table.expected)
            << table.name;
    }
}

TEST(FreeformItems, FinalAmountIsTheLeftmostAmountThatEndsTheLine) {
    // A regular expression search tries starting points from left to right, so with the end
    // anchored by \z its first match is the leftmost amount reaching the end of the line. That
    // makes it a plain yardstick for _final_amount. Being static, it can be used in the lambda
    // without a capture.
    static const QRegularExpression plain(QStringLiteral(R"((%1)\s*(?:€|EUR)?\s*\z)").arg(AMOUNT),
                                          kInsensitive);
    const auto both_ways = [](const QString &line) {
        const QRegularExpressionMatch m = plain.match(line);
        // The start is compared along with the text, so the right digits found at the wrong place
        // fail as well.
        const QString expected =
            m.hasMatch() ? QString::number(m.capturedStart(1)) + QLatin1Char(':') + m.captured(1)
                         : QStringLiteral("-");
        const auto found = _final_amount(line);
        return std::make_pair(expected,
                              found ? QString::number(found->start) + QLatin1Char(':') + found->text
                                    : QStringLiteral("-"));
    };
    for (const char *line : {"Beratung 1234.567,89 €", "1.234.5678,90", "x -12.345,67 eur ",
                             "5-3,00", "Tel. 555", "1.234.567"}) {
        const auto [expected, found] = both_ways(QString::fromUtf8(line));
        EXPECT_EQ(found, expected) << line;
    }
    // The fixed seed gives the same number sequence on each run, so a failing line can be
    // reproduced.
    std::mt19937 random(815);
    // So few characters make amounts and near misses frequent, while arbitrary letters would
    // seldom form one.
    const QString alphabet = QStringLiteral("0123456789.,- €EURx");
    for (int round = 0; round < 5000; ++round) {
        const QString line = random_text(random, alphabet, 20);
        const auto [expected, found] = both_ways(line);
        // Stops at the first mismatch, as one faulty rule could otherwise report thousands of
        // lines.
        ASSERT_EQ(found, expected) << line.toStdString();
    }
}

// A word character is a letter, a decimal digit or "_": superscripts and fractions end a
// word, and digits of every script continue one.
TEST(WordBoundaries, OnlyLettersDigitsAndUnderscoreMakeWords) {
    static const QRegularExpression whole_pos(with_word_boundaries(QStringLiteral(R"(\bPos\b)")),
                                              kInsensitive);
    // The line is followed by a valid position, so exactly one start is found if the line was
    // taken as a table head and none if it was not.
    const auto table_head = [](const QString &line) {
        return _position_starts({line, QStringLiteral("1 2 Stück Montage 10,00 20,00")}).size() ==
               1;
    };
    // The line gets an amount and stands between two ordinary items. Two results mean that it was
    // left out as contact data, three that it became an item.
    const auto contact_line_left_out = [](const QString &line) {
        return _extract_freeform_items(QStringLiteral("Beratung vor Ort 10,00\n") + line +
                                       QStringLiteral(" 20,00\nWartung der Anlage 30,00"))
                   .size() == 2;
    };
    // The checks are a mix of lambdas and parser functions, and std::function lets one table hold
    // both.
    struct Case {
        const char *text;
        std::function<bool(const QString &)> holds;
        bool expected;
    };
    const auto pos = [](const QString &text) { return whole_pos.match(text).hasMatch(); };
    // Unicode counts ² and ½ as numbers but not as decimal digits, so "Pos²" still contains the
    // whole word Pos. U+0663 is a decimal digit and continues the word just as the 2 in "Pos2"
    // does. The later rows run the same distinction through the parser's own rules for heads,
    // summaries, adjustments and contact lines.
    const Case cases[] = {
        {"Pos²", pos, true},
        {"Pos½", pos, true},
        {"½pos", pos, true},
        {"Pos", pos, true},
        {"Pos2", pos, false},
        {"Pos_", pos, false},
        {"Posten", pos, false},
        {"Pos\u0663", pos, false},  // ARABIC-INDIC DIGIT THREE
        {"xPos", pos, false},
        {"Pos² Beschreibung Menge", table_head, true},
        {"Positionen Beschreibung", table_head, false},
        {"Zahlbar² bis 31.03.2024", _is_summary, true},
        {"Zahlbarkeit", _is_summary, false},
        {"Anzahlung²", is_adjustment, true},
        {"½Anzahlung", is_adjustment, true},
        {"Anzahlung_2", is_adjustment, false},
        {"IBAN² DE12 3456", contact_line_left_out, true},
        {"IBANX Konto", contact_line_left_out, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.holds(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
}

}  // namespace
}  // namespace tarvello::parser
