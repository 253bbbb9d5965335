// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/header_fields.h"
#include "tarvello/parser/office_import.h"
#include "tarvello/parser/xlsx_reader.h"

#include "office_files.h"
#include "qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

using namespace testing;

// Builds small workbooks from sheet XML and reads them through extract_invoice, then checks the
// fields, items, text and notes of the record or the message of the refusal. The fixture writes
// each workbook to the same path in a temporary folder. invoice_sheet supplies a filled-in
// template that two tests vary by number and name; the other sheets are built where they are used.
// The last two tests call the functions for cell text, number formats and cell addresses directly.
const QString kExcelNote = QStringLiteral(
    "Excel-Arbeitsmappe lokal eingelesen. Bitte insbesondere Formeln, Summen und Steuerangaben "
    "prüfen.");
// The closing note of a record for which no items were found; the Excel note comes first in either
// case.
const QString kNoItems =
    QStringLiteral("Keine ausgefüllten Rechnungspositionen in der Excel-Vorlage erkannt.");

class ExcelFiles : public ::testing::Test {
protected:
    // The file name is fixed because the error messages quote it. A second call uses the same
    // path, so a workbook has to be read before the next one is written.
    QString write(const QList<std::pair<QString, QString>> &sheets,
                  const QStringList &shared_strings = {}) {
        const QString path = dir.filePath(QStringLiteral("rechnung.xlsx"));
        write_zip(path, excel_file(sheets, shared_strings));
        return path;
    }

    QString error_of(const QString &path) {
        try {
            extract_invoice(path);
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        // No error message reads like this, so a workbook that is wrongly accepted fails the
        // comparison.
        return QStringLiteral("(read)");
    }

    QTemporaryDir dir;
};

// Holds none of the item headings, so it can't pass for an invoice sheet.
const QString kExplanation = sheet_row(1, {text_cell("A1", "So füllen Sie die Vorlage aus")}) +
                             sheet_row(2, {text_cell("A2", "Beschreibung der Felder")});

// The invoice template: number, date, recipient in column C, then items.
QString invoice_sheet(const QString &number_cell_text, const QString &name_cell_text) {
    // The blanks around "Einzelpreis" check that headings are trimmed. Rows 24 to 26 have to stay
    // out of the items: a placeholder description with a price, the sum line, and a text without
    // any numbers. In row 30 the number 42434 is a day count that, with the style given as 1,
    // reads as a date: 42370 is 1 January 2016, and 64 days later is 5 March.
    return sheet_row(1, {text_cell("A1", "Rechnung")}) +
           sheet_row(10, {text_cell("C10", number_cell_text)}) +
           sheet_row(12, {text_cell("C12", "Datum: 05.03.2016")}) +
           sheet_row(16, {text_cell("C16", name_cell_text)}) +
           sheet_row(17, {text_cell("C17", "Lagerweg 3, 54321 Ostrelin")}) +
           sheet_row(20, {text_cell("A20", "Pos."), text_cell("B20", "Beschreibung"),
                          text_cell("C20", "Menge"), text_cell("D20", " Einzelpreis "),
                          text_cell("E20", "Gesamtpreis")}) +
           // Whole numbers and no total: computed.
           sheet_row(21, {text_cell("B21", "Beratung"), number_cell("C21", "2"),
                          number_cell("D21", "80")}) +
           // A floating-point price and a formula with its stored result.
           sheet_row(
               22, {number_cell("A22", "7"), text_cell("B22", "Material"), number_cell("C22", "1"),
                    number_cell("D22", "19.99"), "<c r=\"E22\"><f>C22*D22</f><v>19.99</v></c>"}) +
           // A formula without a stored result reads as absent.
           sheet_row(23, {text_cell("B23", "Anfahrt"), number_cell("C23", "1.5"),
                          number_cell("D23", "1E1"), "<c r=\"E23\"><f>C23*D23</f></c>"}) +
           sheet_row(24, {text_cell("B24", "Ihr Produkt oder Ihre Dienstleistung"),
                          number_cell("D24", "1")}) +
           sheet_row(25, {text_cell("B25", "Summe"), number_cell("E25", "195.99")}) +
           sheet_row(26, {text_cell("B26", "Nur Text")}) +
           sheet_row(30, {text_cell("A30", "Gedruckt am"), number_cell("B30", "42434", 1)});
}

TEST_F(ExcelFiles, ReadsTheInvoiceSheetAfterAnExplanationSheet) {
    // The explanation comes first, so taking simply the first sheet would fail.
    const Extraction result =
        extract_invoice(write({{"Anleitung", kExplanation},
                               {"Rechnung", invoice_sheet("Rechnung Nr. RE-77", "Bau AG")}}));
    // ASSERT, because the lines below index the items.
    ASSERT_EQ(result.items.size(), 3) << result.text.toStdString();
    const auto fields = [](const InvoiceItem &item) {
        return QStringList{item.position,   item.description, item.quantity, item.unit_price,
                           item.line_total, item.unit,        item.discount};
    };
    // Row 21 has no position and no total: it is counted as 1, and 2 × 80 gives "160,00". The
    // whole number 80 keeps its plain form, while the computed total gets two decimals.
    EXPECT_EQ(fields(result.items[0]), QStringList({"1", "Beratung", "2", "80", "160,00", "", ""}));
    EXPECT_EQ(fields(result.items[1]),
              QStringList({"7", "Material", "1", "19,99", "19,99", "", ""}));
    // The missing position becomes 3, the item's place in the list, although the item before calls
    // itself 7. The price "1E1" is 10, and 1.5 × 10 replaces the total that the formula doesn't
    // hold.
    EXPECT_EQ(fields(result.items[2]),
              QStringList({"3", "Anfahrt", "1,50", "10,00", "15,00", "", ""}));
    EXPECT_EQ(result.invoice_number, QStringLiteral("RE-77"));
    EXPECT_EQ(result.invoice_date, QStringLiteral("2016-03-05"));
    EXPECT_EQ(result.buyer_name, QStringLiteral("Bau AG"));
    EXPECT_EQ(result.buyer_address, QStringLiteral("Lagerweg 3, 54321 Ostrelin"));
    EXPECT_TRUE(result.text.contains(QStringLiteral("Gedruckt am | 2016-03-05 00:00:00")))
        << result.text.toStdString();
    // The text begins with the invoice sheet; nothing of the explanation stands before it.
    EXPECT_TRUE(result.text.startsWith(QStringLiteral("Rechnung\nRechnung Nr. RE-77\n")));
    EXPECT_EQ(result.notes.first(), kExcelNote);
    EXPECT_NE(result.notes.last(), kNoItems);
}

TEST_F(ExcelFiles, TemplatePlaceholdersLeaveOrEmptyTheFields) {
    const Extraction result = extract_invoice(
        write({{"Rechnung", invoice_sheet("Rechnung Nr. X", "Name Ihres Kunden")}}));
    // The placeholder number overrides nothing: the field keeps what the general text extraction
    // finds in the same text.
    EXPECT_EQ(result.invoice_number, extract_text(result.text).invoice_number);
    // The name is emptied instead, while the address from the row below it stays.
    EXPECT_EQ(result.buyer_name, QString());
    EXPECT_EQ(result.buyer_address, QStringLiteral("Lagerweg 3, 54321 Ostrelin"));
}

TEST_F(ExcelFiles, WithoutAHeaderRowTheFreeFormItemsCount) {
    // The heading word inside a longer cell is enough for the sheet to be accepted as an invoice,
    // but it makes no header row.
    const QString one_line = sheet_row(1, {text_cell("A1", "Rechnung über Einzelpreis")}) +
                             sheet_row(2, {text_cell("A2", "Beratung 80,00")});
    const Extraction single = extract_invoice(write({{"Blatt", one_line}}));
    // One line with an amount is not taken for an item list; the second workbook adds another
    // line, and then both count.
    EXPECT_TRUE(single.items.isEmpty());
    EXPECT_EQ(single.notes.first(), kExcelNote);
    EXPECT_EQ(single.notes.last(), kNoItems);

    const Extraction two = extract_invoice(
        write({{"Blatt",
                one_line + sheet_row(3, {text_cell("A3", "Anfahrt"), text_cell("B3", "30,00")})}}));
    ASSERT_EQ(two.items.size(), 2) << two.text.toStdString();
    EXPECT_EQ(two.items[1].line_total, QStringLiteral("30,00"));
}

TEST_F(ExcelFiles, SharedStringsAndTheirDamage) {
    // With t="s" the value is an index into the shared strings, here 0 and 1.
    const QString sheet =
        sheet_row(1, {"<c r=\"A1\" t=\"s\"><v>0</v></c>", "<c r=\"B1\" t=\"s\"><v>1</v></c>"});
    EXPECT_EQ(extract_invoice(write({{"R", sheet}}, {"Rechnung", "Einzelpreis"})).text,
              QStringLiteral("Rechnung | Einzelpreis"));
    const QString damaged = QStringLiteral(
        "Die Datei „rechnung.xlsx“ ist keine lesbare Excel-Datei oder ist beschädigt.");
    // With a single shared string, index 1 points past the end of the table, and the whole file is
    // refused rather than the cell left empty. A negative index is treated alike.
    EXPECT_EQ(error_of(write({{"R", sheet}}, {"Rechnung"})), damaged);
    EXPECT_EQ(error_of(write({{"R", sheet_row(1, {"<c r=\"A1\" t=\"s\"><v>-1</v></c>"})}})),
              damaged);
    // This workbook is sound, so the message speaks of the absent invoice sheet and not of damage.
    EXPECT_EQ(error_of(write({{"Anleitung", kExplanation}})),
              QStringLiteral("In der Excel-Datei wurde kein Rechnungsblatt mit "
                             "Positionsüberschriften gefunden."));
}

// Read to its end either way; a record of more positions than the window can
// show is refused as a whole.
TEST_F(ExcelFiles, LongSheetsAreReadUpToTheBoundOfPositions) {
    const auto sheet = [](int last_row) {
        QString rows = sheet_row(1, {text_cell("A1", "Rechnung"), text_cell("B1", "Beschreibung"),
                                     text_cell("C1", "Einzelpreis")});
        // Row 1 holds the headings, so a sheet has one item fewer than its last row: 5001 gives
        // exactly the 5,000 that are allowed.
        for (int row = 2; row <= last_row; ++row) {
            const QString number = QString::number(row);
            rows += sheet_row(
                row, {text_cell("B" + number, "Teil " + number), number_cell("C" + number, "1.5")});
        }
        return rows;
    };
    const Extraction result = extract_invoice(write({{"Rechnung", sheet(5001)}}));
    ASSERT_EQ(result.items.size(), 5000);
    // The last row's own text shows that reading went on to the end of the sheet.
    EXPECT_EQ(result.items.last().description, QStringLiteral("Teil 5001"));
    EXPECT_EQ(result.items.last().unit_price, QStringLiteral("1,50"));
    // 99,999 items are refused with a message, not cut down to the first 5,000.
    EXPECT_EQ(error_of(write({{"Rechnung", sheet(100000)}})),
              QStringLiteral("„rechnung.xlsx“ ist zu komplex, um gelesen zu werden (mehr als "
                             "5.000 Positionen)."));
}

TEST(CellText, WritesEveryKindOfValue) {
    using Kind = CellValue::Kind;
    // Floats are written with two decimals and a comma. 0.125 lies exactly halfway and goes to the
    // even digit, "0,12"; 2.675 is stored as slightly less than that, hence "2,67". Whole numbers
    // keep their digits as they are, and text is trimmed.
    const std::pair<CellValue, const char *> cases[] = {
        {{Kind::Absent, {}, 0}, ""},
        {{Kind::Float, {}, 80.5}, "80,50"},
        {{Kind::Float, {}, 0.125}, "0,12"},
        {{Kind::Float, {}, 2.675}, "2,67"},
        {{Kind::Float, {}, -1234.5}, "-1234,50"},
        {{Kind::Whole, QStringLiteral("80"), 0}, "80"},
        {{Kind::Text, QStringLiteral("  Beratung "), 0}, "Beratung"},
        {{Kind::Formatted, QStringLiteral("2016-03-05 00:00:00"), 0}, "2016-03-05 00:00:00"},
    };
    for (const auto &[value, text] : cases) {
        EXPECT_EQ(_cell_text(value), QString::fromUtf8(text)) << text;
    }
}

TEST(ExcelFormats, DateFormatsAndAddresses) {
    // Letters count only where they format something: the "d" in "[Red]" and the one after the
    // backslash do not, but "[h]" is a span of hours.
    const std::pair<const char *, bool> formats[] = {
        {"dd.mm.yyyy", true},
        {"[$-407]d. mmmm yyyy", true},
        {"hh:mm", true},
        {"[h]:mm:ss", true},
        {"General", false},
        {"0.00", false},
        {"#,##0.00 \"EUR\"", false},
        {"[Red]0.00", false},
        {"0.00\\d", false},
    };
    for (const auto &[format, date] : formats) {
        EXPECT_EQ(is_date_format(QString::fromUtf8(format)), date) << format;
    }
    // The pair is row, then column. Column letters count in base 26 without a zero, so "AA" is 1 ×
    // 26 + 1 = 27.
    EXPECT_EQ(cell_address(QStringLiteral("C10")), std::make_pair(10, 3));
    EXPECT_EQ(cell_address(QStringLiteral("AA1")), std::make_pair(1, 27));
    // Rows and columns start at 1, so a pair of zeros can't be mistaken for a cell.
    EXPECT_EQ(cell_address(QStringLiteral("1A")), std::make_pair(0, 0));
}

}  // namespace
}  // namespace tarvello::parser
