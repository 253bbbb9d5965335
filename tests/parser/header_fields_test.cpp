// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/text_helpers.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <random>

namespace tarvello::parser {
namespace {

using Rule = QString (*)(const QString &);

// One row of the rule table. The rule is a plain function pointer, so number, date, total and tax
// rules can share one loop. An empty `expected` means that the rule must find nothing.
struct Case {
    const char *name;
    Rule rule;
    // Both strings hold UTF-8 bytes, since several rows contain umlauts or the euro sign. They
    // have to pass through fromUtf8 before a rule sees them.
    const char *text;
    const char *expected;
};

// Calls each rule alone on a short text. The rules differ in the form they return: dates come out
// as 2016-03-15, amounts keep the spelling of the invoice, as in "1.000,00", and a rate gets a
// decimal point and a percent sign, so "7,5%" becomes "7.5%".
TEST(HeaderRules, ReadLabelledValues) {
    // Many rows mark the border of a rule. Number and date take the first label with a usable
    // value, net and gross the last, so "Zahlbetrag: 690,00" replaces an earlier 1.190,00. The tax
    // amount is the last amount on the tax line, which keeps the base 1.000,00 out. If that line
    // has none, just the next line counts, so a line of text in between leaves the result empty.
    const Case cases[] = {
        {"number", _invoice_number, "Rechnungsnummer: RE-2016/004.a", "RE-2016/004.a"},
        {"number after Nr.", _invoice_number, "Rechnungs-Nr. # 4711", "4711"},
        {"number first wins", _invoice_number, "Rechnung Nr 12\nInvoice No. 99", "12"},
        {"number stops at umlaut", _invoice_number, "Invoice Number AB12äx", "AB12"},
        {"number takes any word", _invoice_number, "Rechnungsnummer folgt", "folgt"},
        {"no number", _invoice_number, "Rechnung vom 1.2.2016", ""},
        {"first labelled date wins", _invoice_date,
         "Leistungsdatum: 01.03.2016\nRechnungsdatum: 05.03.2016", "2016-03-01"},
        {"colon suffices", _invoice_date, "Rechnungsdatum:15.03.2016", "2016-03-15"},
        {"label glued to date", _invoice_date, "Rechnungsdatum15.03.2016", ""},
        {"date on next line after colon", _invoice_date, "Rechnungsdatum:\n15.03.2016",
         "2016-03-15"},
        {"date on next line after space", _invoice_date, "Datum \n15.03.2016", "2016-03-15"},
        {"date on next line without colon", _invoice_date, "Rechnungsdatum\n15.03.2016", ""},
        {"tab only is no gap", _invoice_date, "Datum\t15.03.2016 Datum : 16.03.2016", "2016-03-16"},
        {"newline inside colon block", _invoice_date, "Datum:\n: 15.03.2016", ""},
        {"iso date", _invoice_date, "Invoice Date: 2016-03-05", "2016-03-05"},
        {"period gives first date", _service_date, "Leistungszeitraum: 01.03.2016 - 31.03.2016",
         "2016-03-01"},
        {"service date is German only", _service_date, "Leistungsdatum: 2016-03-01", ""},
        {"net, last label wins", _net_total, "Nettobetrag 100,00\nGesamt Netto: 1.000,00",
         "1.000,00"},
        {"gross replaced by amount due", _gross_total,
         "Gesamtbetrag: 1.190,00\nabzgl. Anzahlung 500,00\nZahlbetrag: 690,00", "690,00"},
        {"gross on next line", _gross_total, "Gesamtbetrag\n1.190,00", "1.190,00"},
        {"euro sign blocks label", _gross_total, "Gesamtbetrag: € 1.190,00", ""},
        {"rate before tax word", _vat_rate, "zzgl. 19 % USt", "19%"},
        {"rate with decimals", _vat_rate, "MwSt. 7,5%", "7.5%"},
        {"rate two decimals", _vat_rate, "Umsatzsteuer 7,00 %", "7.00%"},
        {"text between word and rate", _vat_rate, "USt. auf 19 %", ""},
        {"tax amount next line", _vat_amount, "zzgl. 19 % USt\n190,00", "190,00"},
        {"tax amount last of line", _vat_amount, "MwSt 19 % von 1.000,00 190,00 €", "190,00"},
        {"only first tax line counts", _vat_amount, "USt 19 %\nText\n190,00", ""},
    };
    for (const Case &c : cases) {
        // EXPECT lets the loop go on after a failure, and the printed name tells which row failed.
        EXPECT_EQ(c.rule(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.name;
    }
}

// The rate is looked for only around each "%"; it must be what one search of
// the whole text finds, with blanks of every kind, rates of digits beyond the
// first plane, and several "%" before the first that has a rate.
TEST(HeaderRules, VatRateIsTheFirstMatchOfTheWholeText) {
    // The reference pattern has two branches. A tax word before the rate fills group 1, as in
    // "USt19%", and a rate before the tax word fills group 2, as in "19%USt". Where a text offers
    // both, the leftmost match decides: "19%USt7,5%" gives 19.
    const QRegularExpression plain(
        QStringLiteral(
            R"((?:USt\.?|Umsatzsteuer|Mehrwertsteuer|MwSt\.?)\s*(\d{1,2}(?:[.,]\d{1,2})?)\s*%|)"
            R"((\d{1,2}(?:[.,]\d{1,2})?)\s*%\s*(?:USt\.?|Umsatzsteuer|Mehrwertsteuer|MwSt\.?))"),
        kInsensitive);
    // Joined at random, the pieces form matches as well as near misses. The spelling with the long
    // s equals the normal word only when case is folded by Unicode rules. "x" breaks a match, and
    // two number pieces side by side make "1919", of which just the last two digits can be the
    // rate.
    const QStringList pieces = {QStringLiteral("USt"),
                                QStringLiteral("MwSt."),
                                QStringLiteral("Mehrwertſteuer"),
                                QStringLiteral("umsatzsteuer"),
                                QStringLiteral("19"),
                                QStringLiteral("7,5"),
                                QStringLiteral("%"),
                                QStringLiteral(" "),
                                QStringLiteral("\n"),
                                QStringLiteral("\u00a0\u2003"),
                                QStringLiteral("x"),
                                QString::fromUtf8("\U0001D7CF")};
    // The standard fixes the output of mt19937 for a given seed, so each run builds the same texts
    // and a failure can be repeated. A distribution object would lose that, as its results differ
    // between standard libraries.
    std::mt19937 random(19);
    for (int round = 0; round < 4000; ++round) {
        QString text;
        // Gives 0 to 29 pieces, so the empty text can occur too.
        for (int i = int(random() % 30); i > 0; --i) {
            // The size is signed, so it is cast to keep the remainder unsigned. With 12 pieces the
            // index lies between 0 and 11.
            text += pieces[qsizetype(random() % unsigned(pieces.size()))];
        }
        const QRegularExpressionMatch m = plain.match(text);
        // A branch that matched holds at least one digit, so an empty group 1 means that the other
        // branch matched or that nothing did.
        QString expected = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        // Without a match the expected text must stay empty, so the percent sign is added only
        // here.
        if (m.hasMatch()) {
            expected = expected.replace(QLatin1Char(','), QLatin1Char('.')) + QLatin1Char('%');
        }
        // Stops at the first difference. The printed text is all that is needed to replay it.
        ASSERT_EQ(_vat_rate(text), expected) << text.toStdString();
    }
}

// A text of blanks alone counts as no text, yet it is handed back unchanged. The usual note that
// the values are suggestions is absent, since there are none to check.
TEST(ExtractText, BlankTextGivesOnlyTheNotes) {
    // The second text is not empty, so a plain isEmpty check would let it through. It also holds a
    // no-break space, which is not ASCII.
    for (const QString &text : {QString(), QStringLiteral(" \n\t\u00a0")}) {
        const Extraction result = extract_text(text);
        EXPECT_EQ(result.text, text);
        EXPECT_TRUE(result.invoice_number.isEmpty() && result.net_total.isEmpty() &&
                    result.buyer_name.isEmpty() && result.items.isEmpty());
        // Compares the whole list, so an extra note or a changed order fails as well.
        EXPECT_EQ(result.notes,
                  (QStringList{QStringLiteral("Das PDF enthält keinen auslesbaren Text. OCR ist in "
                                              "dieser Version nicht enthalten."),
                               QStringLiteral("Keine Rechnungspositionen sicher erkannt.")}));
    }
}

// The line totals are added up and compared with the net total. 400 + 600 equals 1000 and is
// confirmed, 400 + 500 gives a warning with 900.00 against 1000.00, and a credit counts as
// negative: -400 + 100 is -300. The total "1.234.56" is no readable amount, so the note says that
// no comparison was possible instead of warning about a sum of the remaining rows.
TEST(ExtractText, CrossChecksItemTotalsWithTheNetTotal) {
    const QString suggestion = QStringLiteral(
        "Alle erkannten Angaben sind Vorschläge und müssen mit dem Original geprüft werden.");
    struct CrossCase {
        const char *items;
        const char *net;
        const char *note;
    };
    const CrossCase cases[] = {
        {"1 Beratung 400,00 € 400,00 €\n2 Umsetzung 600,00 € 600,00 €", "1.000,00",
         "Positionssumme stimmt mit dem erkannten Nettobetrag überein."},
        {"1 Beratung 400,00 € 400,00 €\n2 Umsetzung 500,00 € 500,00 €", "1.000,00",
         "ACHTUNG: Positionssumme (900.00) weicht vom Nettobetrag (1000.00) ab."},
        {"1 Gutschrift -400,00 € -400,00 €\n2 Umsetzung 100,00 € 100,00 €", "1000.00",
         "ACHTUNG: Positionssumme (-300.00) weicht vom Nettobetrag (1000.00) ab."},
        {"1 Beratung 400,00 € 1.234.56 €\n2 Umsetzung 500,00 € 500,00 €", "1.000,00",
         "Die Positionssumme konnte nicht automatisch abgeglichen werden."},
    };
    for (const CrossCase &c : cases) {
        // The call with two arguments fills both places in one pass, so a percent sign followed by
        // a digit in the items would not be taken for a place marker.
        const QString text =
            QStringLiteral("Pos. Beschreibung Einzelpreis Gesamtpreis\n%1\nNettobetrag: %2\n")
                .arg(QString::fromUtf8(c.items), QString::fromUtf8(c.net));
        const Extraction result = extract_text(text);
        // The notes mean something only if both rows were read. The row with the unreadable total
        // must still count as an item.
        ASSERT_EQ(result.items.size(), 2) << c.items;
        EXPECT_EQ(result.notes, (QStringList{QString::fromUtf8(c.note), suggestion})) << c.items;
    }
}

// Reads a whole letter, where the rules could get in each other's way. The sender line at the top
// must not become the buyer, "Herr" is dropped from the address, and two labels share one line.
// The notes have a fixed order: cross-check, suggestion, advance payment.
TEST(ExtractText, FillsALetterAndOrdersItsNotes) {
    const QString text = QStringLiteral(
        "Korvex Service GbR · Hafenstraße 1 · 12345 Aurenstadt\n"
        "\n"
        "Muster AG\n"
        "Herr\n"
        "Max Muster\n"
        "Bahnhofstr. 5\n"
        "54321 Beispielstadt\n"
        "\n"
        "Rechnungsnummer: 2016-042        Rechnungsdatum: 05.03.2016\n"
        "Leistungszeitraum: 01.02.2016 - 29.02.2016\n"
        "Pos. Menge Beschreibung Einzelpreis Gesamtpreis\n"
        "1 2 Std. Beratung 80,00 € 160,00 €\n"
        "Gesamt Netto 160,00 €\n"
        "zzgl. 19 % USt 30,40 €\n"
        "Gesamtbetrag 190,40 €\n"
        "Zahlbar innerhalb von 14 Tagen ohne Abzug.\n"
        "Eine Vorauszahlung ist nicht erfolgt.\n");
    const Extraction result = extract_text(text);
    EXPECT_EQ(result.buyer_name, QStringLiteral("Muster AG"));
    EXPECT_EQ(result.buyer_address,
              QStringLiteral("Max Muster, Bahnhofstr. 5, 54321 Beispielstadt"));
    EXPECT_EQ(result.invoice_number, QStringLiteral("2016-042"));
    EXPECT_EQ(result.invoice_date, QStringLiteral("2016-03-05"));
    EXPECT_EQ(result.service_date, QStringLiteral("2016-02-01"));
    EXPECT_EQ(result.net_total, QStringLiteral("160,00"));
    EXPECT_EQ(result.vat_rate, QStringLiteral("19%"));
    EXPECT_EQ(result.vat_amount, QStringLiteral("30,40"));
    EXPECT_EQ(result.gross_total, QStringLiteral("190,40"));
    // The whole sentence is kept here, including the word "Zahlbar" that begins it.
    EXPECT_EQ(result.payment_terms, QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug."));
    ASSERT_EQ(result.items.size(), 1);
    EXPECT_EQ(result.items[0].description, QStringLiteral("Beratung"));
    // The advance payment note appears although the last line of the letter says that none was
    // made.
    EXPECT_EQ(
        result.notes,
        (QStringList{QStringLiteral("Positionssumme stimmt mit dem erkannten Nettobetrag überein."),
                     QStringLiteral("Alle erkannten Angaben sind Vorschläge und müssen mit dem "
                                    "Original geprüft werden."),
                     QStringLiteral("Abschlags-/Anzahlungsverrechnung erkannt; bitte den "
                                    "Zahlbetrag besonders prüfen.")}));
}

// The heading here says "Position" and not "Pos.", so the rows are found by their form: a
// description followed by an amount. "Summe 500,00 €" has that form too but must not become a
// third item.
TEST(ExtractText, FallsBackToFreeFormItemsWithoutAPosHeader) {
    const Extraction result = extract_text(
        QStringLiteral("Position Bezeichnung Betrag\nBeratung März: 450,00 €\nFahrtkosten 50,00\n"
                       "Summe 500,00 €\nAbschlagszahlung folgt"));
    // Guards the index used in the next check.
    ASSERT_EQ(result.items.size(), 2);
    EXPECT_EQ(result.items[1].description, QStringLiteral("Fahrtkosten"));
    EXPECT_EQ(result.notes.size(), 2);
    EXPECT_TRUE(result.notes.last().startsWith(QStringLiteral("Abschlags-/")));
}

}  // namespace
}  // namespace tarvello::parser
