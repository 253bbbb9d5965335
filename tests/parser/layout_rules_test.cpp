// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The rules for invoices laid out as small businesses lay them out: labels of
// totals and periods, the letter's address window, payment sentences, tables
// printed in columns, and lines of tax and totals that are never positions.
#include "tarvello/parser/document_labels.h"
#include "tarvello/parser/freeform_items.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/line_items.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/printed_table.h"
#include "tarvello/parser/recipient_payment.h"

#include "item_rows.h"
#include "office_files.h"
#include "qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

using namespace testing;

// All label rules tested here share one signature, so a row can hold the function itself beside
// its text and the loop needs no branches. Amounts come back as printed (1.300,28), _service_date
// gives the ISO form, _vat_rate drops the blank in "19 %", and an empty string stands for nothing
// found.
TEST(LayoutLabels, TotalsTaxAndServiceLabels) {
    using Rule = QString (*)(const QString &);
    struct Case {
        const char *name;
        Rule rule;
        const char *text;
        const char *expected;
    };
    // Zwischensumme counts as the net total until a Nettobetrag appears, even on a later line:
    // 90,00 wins over 100,00. A tax amount must not be mistaken for its neighbours: in "zzgl. 7 %
    // MwSt. auf 202,00 €" the 202,00 is the base, and 14,14 on the next line is the tax (7 % of
    // 202,00). For a period, _service_date yields the first day, while _service_period yields both
    // days and turns "bis" into a hyphen. A label followed by another label word gives no number,
    // so RE-1 two lines below is not taken.
    const Case cases[] = {
        {"Summe netto", _net_total, "Summe netto 1.300,28 €", "1.300,28"},
        {"subtotal alone", _net_total, "Zwischensumme\n350,80 €", "350,80"},
        {"subtotal gives way", _net_total, "Zwischensumme 100,00\nNettobetrag 90,00", "90,00"},
        {"Rechnungsbetrag", _gross_total, "Rechnungsbetrag 1.547,33 €", "1.547,33"},
        {"classic gross first", _gross_total, "Gesamtbetrag 100,00\nRechnungsbetrag 90,00",
         "100,00"},
        {"Mehrwertsteuer rate", _vat_rate, "Mehrwertsteuer 19 % 155,14 €", "19%"},
        {"Mehrwertsteuer amount", _vat_amount, "Mehrwertsteuer 19 % 155,14 €", "155,14"},
        {"gross naming its tax", _vat_amount,
         "Gesamtbetrag inkl. 19 % MwSt. 9.580,99 €\nMwSt. 19 % 1.529,74 €", "1.529,74"},
        {"base of the tax", _vat_amount, "zzgl. 7 % MwSt. auf 202,00 €\n14,14 €", "14,14"},
        {"base and tax on one line", _vat_amount, "19 % USt von 100,00 € 19,00 €", "19,00"},
        {"Ausführungszeitraum", _service_date, "Ausführungszeitraum: 03.06.2024 - 07.06.2024",
         "2024-06-03"},
        {"period whole", _service_period, "Ausführungszeitraum: 03.06.2024 - 07.06.2024",
         "03.06.2024 - 07.06.2024"},
        {"period with bis", _service_period, "Behandlungszeitraum: 01.04.2024 bis 30.04.2024",
         "01.04.2024 - 30.04.2024"},
        {"Lieferung am", _service_date, "Lieferung am 07.06.2024", "2024-06-07"},
        {"single date is no period", _service_period, "Lieferdatum: 07.06.2024", ""},
        {"label word is no number", _invoice_number, "Rechnungsnummer\nRechnungsdatum\nRE-1", ""},
        {"number after a label word", _invoice_number,
         "Rechnungsnummer Datum\nRechnungsnummer: RE-7", "RE-7"},
    };
    for (const Case &c : cases) {
        // The row's name goes into the failure message because the reported line number is the
        // same for all rows.
        EXPECT_EQ(c.rule(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(LayoutLabels, TaxAndTotalLinesAreNamed) {
    // The tax or total wording opens these lines, with the rate before or after the tax word, or
    // follows a short lead such as "zzgl." or "inkl.".
    for (const char *line : {"zzgl. 19 % USt 141,67", "MwSt. 19 % 12,00", "19 % MwSt. 12,00",
                             "Summe netto 745,65", "Nettosumme 745,65", "Übertrag 100,00",
                             "Rechnungsbetrag 887,32", "Gesamt 12,00", "inkl. 7 % USt 1,00"}) {
        EXPECT_TRUE(names_tax_or_total(QString::fromUtf8(line))) << line;
    }
    // These must stay possible positions: tax named after a description, a deduction of an earlier
    // invoice, and words that merely contain a stem, such as Steuerberatung or Gesamtschau.
    for (const char *line : {"Beratung zzgl. USt 19 % 100,00", "abzgl. 1. AR -500,00",
                             "Steuerberatung 100,00", "Summenprüfung 10,00", "Gesamtschau 5,00"}) {
        EXPECT_FALSE(names_tax_or_total(QString::fromUtf8(line))) << line;
    }
}

// Where the rule that tax and total lines are never positions changes what
// the import reads.
TEST(LayoutLabels, TaxAndTotalLinesNoLongerBecomePositions) {
    // The figures form a real invoice: 600,00 + 145,65 = 745,65 net, 19 % of that is 141,67, and
    // both together make 887,32. Three of the five lines end in an amount without being something
    // sold.
    const QString freeform = QStringLiteral(
        "Malerarbeiten 600,00 €\nFahrtkosten 145,65 €\nzzgl. 19 % USt 141,67 €\n"
        "Mehrwertsteuer 19 % 141,67 €\nRechnungsbetrag 887,32 €");
    // Unnumbered lines get running positions and the quantity 1, so the one printed amount serves
    // as both unit price and line total.
    EXPECT_EQ(rows(_extract_freeform_items(freeform)),
              (QStringList{"1|1||Malerarbeiten|600,00|600,00|service",
                           "2|1||Fahrtkosten|145,65|145,65|service"}));

    // Here the tax and net lines directly follow position 1. They must neither open a position nor
    // run into its description or prices. The text gives no quantity, and the numbered reader
    // leaves it empty instead of filling in 1.
    const QString numbered = QStringLiteral(
        "Pos. Beschreibung Einzelpreis Gesamtpreis\n1. Beratung 600,00 € 600,00 €\n"
        "MwSt. 19 % 114,00 €\nSumme netto 600,00 €");
    EXPECT_EQ(rows(_extract_items(numbered)), (QStringList{"1|||Beratung|600,00|600,00|service"}));

    // The added net line gives extract_text a total to compare with. The sum matches only if the
    // two services alone were read, since a tax line taken as a position would add 141,67. The
    // check also expects this note ahead of any others.
    const Extraction result = extract_text(freeform + QStringLiteral("\nNettobetrag 745,65 €"));
    EXPECT_EQ(result.notes.first(),
              QStringLiteral("Positionssumme stimmt mit dem erkannten Nettobetrag überein."));
}

// Each tax line names its base: 7 % of 202,00 is 14,14 and 19 % of 148,80 is 28,27. The bases add
// up to 350,80, and with 42,41 of tax the gross total is 393,21.
TEST(LayoutLabels, TwoRatesNameBothAndShowNoSingleRate) {
    const Extraction result = extract_text(QStringLiteral(
        "Brötchen 202,00 €\nKaffee 148,80 €\nZwischensumme 350,80 €\n"
        "zzgl. 7 % MwSt. auf 202,00 € 14,14 €\nzzgl. 19 % MwSt. auf 148,80 € 28,27 €\n"
        "Gesamtbetrag 393,21 €"));
    // Either rate would be false for part of the invoice, so the field stays empty although both
    // were read.
    EXPECT_EQ(result.vat_rate, QString());
    EXPECT_EQ(result.vat_amount, QStringLiteral("42,41"));
    // No Nettobetrag is printed, so the Zwischensumme stands in as the net total.
    EXPECT_EQ(result.net_total, QStringLiteral("350,80"));
    // The note may stand anywhere in the list. On failure all notes are printed, which shows
    // whether the wording changed or the note is absent.
    EXPECT_TRUE(result.notes.contains(
        QStringLiteral("Die Rechnung nennt mehrere Steuersätze (7 % und 19 %). Ein einzelner "
                       "Steuersatz wurde nicht übernommen; bitte den Steuersatz je Position "
                       "prüfen. Die Umsatzsteuer ist die Summe der Beträge (14,14 + 28,27).")))
        << result.notes.join(QLatin1Char('\n')).toStdString();
}

// _extract_recipient returns the name and the remaining address lines joined by a comma and a
// blank. The cases vary what surrounds the window: text to its right, a sender line above it, and
// a label or heading below it.
TEST(LetterLayout, AddressWindowApartFromTheInformationBlock) {
    struct Case {
        const char *name;
        const char *text;
        const char *first;
        const char *second;
    };
    // In the first two cases a run of blanks separates the address from the information block, and
    // what stands to the right must be cut off before lines are joined. The letterhead above is an
    // address of the same kind, so it must be passed over, with or without a sender line to mark
    // where the window begins. In the last two cases the window has to stop by itself, at a label
    // such as Rechnungsnummer or at the heading "Rechnung Nr. 5", or that line would join the
    // address.
    const Case cases[] = {
        {"below the sender line",
         "Malerbetrieb Sommer\nGartenweg 3\n\nMalerbetrieb Sommer · Gartenweg 3 · 01234 Dresden\n"
         "Müller GmbH          Rechnungsnummer: 2024-0815\n"
         "Am Weinberg 5        Kundennummer: K-104\n"
         "01067 Dresden        Ansprechpartner: Jonas Sommer\n\nRechnung",
         "Müller GmbH", "Am Weinberg 5, 01067 Dresden"},
        {"beside the block, no sender line",
         "Malerbetrieb Sommer\n\nMüller GmbH   Rechnungsnummer: 1\n"
         "Am Weinberg 5   Datum: 01.02.2024\n01067 Dresden\n\nRechnung",
         "Müller GmbH", "Am Weinberg 5, 01067 Dresden"},
        {"block in cells below the address",
         "Bäckerei Hofmann, Marktplatz 2, 93047 Regensburg\nKita Sonnenschein e.V.\nRosenweg 14\n"
         "93051 Regensburg\nRechnungsnummer: 24-0612\nRechnung",
         "Kita Sonnenschein e.V.", "Rosenweg 14, 93051 Regensburg"},
        {"window ends at the heading",
         "Glanzwerk · Bahnhofstraße 21 · 70173 Stuttgart\nPraxis Dr. Weber\nKönigstraße 10\n"
         "70173 Stuttgart\nRechnung Nr. 5\nSehr geehrte Damen und Herren,",
         "Praxis Dr. Weber", "Königstraße 10, 70173 Stuttgart"},
    };
    for (const Case &c : cases) {
        const auto [name, address] = _extract_recipient(QString::fromUtf8(c.text));
        EXPECT_EQ(name, QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(address, QString::fromUtf8(c.second)) << c.name;
    }
    // The accepted line packs name, street, and postcode with town into one line. The refused ones
    // lack a part: the first has no postcode and town, the second has nothing else.
    EXPECT_TRUE(is_sender_line(QStringLiteral("Haustechnik Becker | Mühlenweg 8 | 24103 Kiel")));
    EXPECT_FALSE(is_sender_line(QStringLiteral("Ostrelin GmbH · Hauptstr. 1")));
    EXPECT_FALSE(is_sender_line(QStringLiteral("01067 Dresden")));
}

// The WordDocument is filled by hand, so this covers the choice of recipient in extract_docx
// without unpacking a file.
TEST(LetterLayout, WordSenderLineAndLetterheadAreNoRecipient) {
    WordDocument document;
    // The first three lines have the same form as the wanted recipient: name, street, postcode
    // with town. What tells them apart is the fourth line, which repeats them in one line and is
    // followed by the real address.
    document.text = QStringLiteral(
        "Schrauben Krüger GmbH\nIndustriestraße 40\n44147 Dortmund\n"
        "Schrauben Krüger GmbH · Industriestraße 40 · 44147 Dortmund\n"
        "Tischlerei Vogt KG\nKanalstraße 7\n44135 Dortmund\nRechnung Nr. 5");
    const Extraction result = extract_docx(document);
    EXPECT_EQ(result.buyer_name, QStringLiteral("Tischlerei Vogt KG"));
    EXPECT_EQ(result.buyer_address, QStringLiteral("Kanalstraße 7, 44135 Dortmund"));
}

// _extract_payment_details returns the clause as worded and a due date in ISO form. The two are
// independent: a clause may be found while the date stays empty.
TEST(PaymentSentences, DueDatesAndSkontoKeptWhole) {
    struct Case {
        const char *name;
        const char *text;
        const char *clause;
        const char *due;
    };
    // A due date needs a calendar date tied to paying the whole amount. "innerhalb von 30 Tagen"
    // is relative and gives none, and 20.06.2024 merely limits the discount, so taking it would
    // set the deadline wrongly. A Skonto sentence on the following line is joined to the clause
    // with a blank. The last row has "bis zum" and a date but speaks of a service period, so both
    // results stay empty.
    const Case cases[] = {
        {"transfer until", "Bitte überweisen Sie den Betrag bis zum 14.06.2024 auf unser Konto.",
         "Bitte überweisen Sie den Betrag bis zum 14.06.2024 auf unser Konto.", "2024-06-14"},
        {"at the latest", "Wir bitten um Zahlung spätestens am 01.07.2024.",
         "Wir bitten um Zahlung spätestens am 01.07.2024.", "2024-07-01"},
        {"Skonto date is no due date",
         "Zahlbar innerhalb von 30 Tagen, bei Zahlung bis zum 20.06.2024 mit 2 % Skonto.",
         "Zahlbar innerhalb von 30 Tagen, bei Zahlung bis zum 20.06.2024 mit 2 % Skonto.", ""},
        {"Skonto on the next line",
         "Zahlbar innerhalb von 14 Tagen netto.\nBei Zahlung innerhalb von 7 Tagen 2 % Skonto.",
         "Zahlbar innerhalb von 14 Tagen netto. Bei Zahlung innerhalb von 7 Tagen 2 % Skonto.", ""},
        {"period is no payment", "Leistungszeitraum vom 01.05.2024 bis zum 31.05.2024", "", ""},
    };
    for (const Case &c : cases) {
        const auto [clause, due] = _extract_payment_details(QString::fromUtf8(c.text));
        EXPECT_EQ(clause, QString::fromUtf8(c.clause)) << c.name;
        EXPECT_EQ(due, QString::fromUtf8(c.due)) << c.name;
    }
}

// These cases call the column reader directly, so an empty result means that it declined the text,
// whatever another reader might make of it.
TEST(PrintedTables, CellsByTheHeadingsOrderAndForm) {
    // Runs of blanks mark the columns, so the spacing in these literals is test data. Tidying it
    // up changes the case, as the last row shows: with single blanks no table is found.
    const QString heading = QStringLiteral(
        "Pos.   Bezeichnung                        Menge    Einheit   E-Preis     Gesamt\n");
    struct Case {
        const char *name;
        QString text;
        QStringList expected;
    };
    // Quantity times unit price must give the line total after rounding: 142,35 x 34,50 =
    // 4.911,075, printed as 4.911,08. In the second case 3 x 10,00 is not 99,00, so reading stops
    // and row 1 is kept. Quantities come out with a decimal point, prices keep their comma. The
    // heading "Stunden" supplies the unit Std., and a leading zero in a position survives. A unit
    // at the start of a description moves to its own field, but the "St." of "St. Martin Saal"
    // belongs to the name.
    const Case cases[] = {
        {"units and three decimals",
         heading + QStringLiteral(
                       "1      Fliesen 60 x 60 cm verlegen        142,35   m²        34,50 €     "
                       "4.911,08 €\n"
                       "2      Schrauben                          2000     Stk       0,034 €     "
                       "68,00 €\n"
                       "       Summe netto                                                    "
                       "4.979,08 €"),
         {"1|142.35|m²|Fliesen 60 x 60 cm verlegen|34,50|4.911,08|service",
          "2|2000|Stk|Schrauben|0,034|68,00|service"}},
        {"a row that does not multiply ends the table",
         heading + QStringLiteral("1      Fliesen        2   m²   10,00 €   20,00 €\n"
                                  "2      Kleber         3   kg   10,00 €   99,00 €"),
         {"1|2|m²|Fliesen|10,00|20,00|service"}},
        {"headings printed together, units in the quantity",
         QStringLiteral("Nr.   Leistung        Stunden  Stundensatz Betrag\n"
                        "01    Beratung        2,5      80,00 €      200,00 €\n"
                        "02    Anfahrt         1 pauschal  30,00 €   30,00 €"),
         {"01|2.5|Std.|Beratung|80,00|200,00|service",
          "02|1|Pauschale|Anfahrt|30,00|30,00|service"}},
        {"unit at the start of the description",
         QStringLiteral("Menge   Beschreibung            Preis     Gesamt\n"
                        "12      m² Fliesen verlegen     30,00 €   360,00 €\n"
                        "1       St. Martin Saal     50,00 €   50,00 €"),
         {"1|12|m²|Fliesen verlegen|30,00|360,00|service",
          "2|1||St. Martin Saal|50,00|50,00|service"}},
        {"single blanks make no columns",
         QStringLiteral("Pos. Bezeichnung Menge Preis Gesamt\n1 Fliesen 2 10,00 € 20,00 €"),
         {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rows(_extract_printed_table(c.text)), c.expected) << c.name;
    }
}

TEST(PrintedTables, LinesByTheOrderAndFormOfTheirValues) {
    const Extraction result = extract_text(
        QStringLiteral("Pos. Leistung Menge Preis Gesamt\n"
                       "1 Bodenfliesen 60 x 60 cm verlegen, 142,35 m² 34,50 € 4.911,08 €\n"
                       "2 3 Std. Fugen nacharbeiten 52,00 € 156,00 €\n"
                       "3 Silikon 2 Stk 7,495 € 14,99 €\n"
                       "4 Entsorgung 1 pauschal 80,00 € 95,00 €\n"
                       "Summe netto 5.162,07 €"));
    EXPECT_EQ(rows(result.items),
              (QStringList{"1|142.35|m²|Bodenfliesen 60 x 60 cm verlegen|34,50|4.911,08|service",
                           "2|3|Std.|Fugen nacharbeiten|52,00|156,00|service",
                           "3|2|Stk|Silikon|7,495|14,99|service"}))
        << "a line that does not multiply is no such line";
}

class LayoutFiles : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets an empty directory that is
    // deleted with its files afterwards.
    QTemporaryDir dir;
};

TEST_F(LayoutFiles, WordCellsKeepTheirLinesAndRepeatedTexts) {
    const QString path = dir.filePath(QStringLiteral("zellen.docx"));
    // Both labels sit in one run of one cell, parted by a w:br element alone. If the break were
    // lost, the number and the date label would run together and neither value would end cleanly.
    const QString info = QStringLiteral(
        "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Rechnungsnummer: 2024-0815</w:t><w:br/>"
        "<w:t>Rechnungsdatum: 12.06.2024</w:t></w:r></w:p></w:tc></w:tr></w:tbl>");
    // The two rows share three of their four cells. A reader that drops texts it has already seen
    // would lose the quantity and prices of the second row. The table has no position column, so
    // the items are numbered 1 and 2.
    const QString items = word_table({{"Menge", "Artikel", "E-Preis", "G-Preis"},
                                      {"2 Stk", "Brötchen", "1,00 €", "2,00 €"},
                                      {"2 Stk", "Brezeln", "1,00 €", "2,00 €"}});
    write_zip(path, word_file(info + items));
    const Extraction result = extract_invoice(path);
    EXPECT_EQ(result.invoice_number, QStringLiteral("2024-0815"));
    EXPECT_EQ(result.invoice_date, QStringLiteral("2024-06-12"));
    EXPECT_EQ(rows(result.items), (QStringList{"1|2|Stk|Brötchen|1,00 €|2,00 €|service",
                                               "2|2|Stk|Brezeln|1,00 €|2,00 €|service"}));
    // Checks the repeated cell in the raw text too, which tells a loss while reading the file from
    // a loss while forming items.
    EXPECT_EQ(result.text.count(QStringLiteral("2 Stk")), 2);
}

TEST_F(LayoutFiles, ExcelLabelCellsTakeTheirValueCell) {
    const QString path = dir.filePath(QStringLiteral("blatt.xlsx"));
    // Label and value lie in neighbouring cells (E2 and F2, D5 and E5), so they must be paired
    // across the row. Number cells hold a decimal point, as the file format stores them, and have
    // to come out with a comma.
    const QString sheet =
        sheet_row(1, {text_cell("A1", "Rechnung")}) +
        sheet_row(2, {text_cell("E2", "Rechnungsnummer"), text_cell("F2", "RE-1")}) +
        sheet_row(3,
                  {text_cell("A3", "Nr."), text_cell("B3", "Leistung"), text_cell("C3", "Stunden"),
                   text_cell("D3", "Stundensatz"), text_cell("E3", "Betrag")}) +
        sheet_row(4, {number_cell("A4", "1"), text_cell("B4", "Beratung"), number_cell("C4", "2.5"),
                      number_cell("D4", "80.125"), number_cell("E4", "200.31")}) +
        sheet_row(5, {text_cell("D5", "Summe netto"), number_cell("E5", "200.31")});
    write_zip(path, excel_file({{QStringLiteral("Tabelle1"), sheet}}));
    const Extraction result = extract_invoice(path);
    EXPECT_EQ(result.invoice_number, QStringLiteral("RE-1"));
    EXPECT_EQ(result.net_total, QStringLiteral("200,31"));
    // The quantity 2.5 is shown with two decimals, yet 80.125 keeps its third. Rounding it to
    // 80,13 would no longer lead to the total, since 2,5 x 80,125 = 200,3125, or 200,31.
    EXPECT_EQ(rows(result.items), (QStringList{"1|2,50|Std.|Beratung|80,125|200,31|service"}));
}

}  // namespace
}  // namespace tarvello::parser
