// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/docx_reader.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/office_import.h"

#include "office_files.h"
#include "qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvello::parser {
namespace {

using namespace testing;

// Expected as the first note of every import from a Word file in these tests, even when the file
// holds no text.
const QString kWordNote = QStringLiteral(
    "Word-Dokument lokal eingelesen. Bitte alle übernommenen Werte mit dem Original "
    "vergleichen.");

class WordFiles : public ::testing::Test {
protected:
    // Calls without a name share one path, so a test that needs two files at the same time has to
    // name them.
    QString write(const QString &body, const QString &name = QStringLiteral("rechnung.docx")) {
        const QString path = dir.filePath(name);
        write_zip(path, word_file(body));
        return path;
    }

    QTemporaryDir dir;
};

// Makes one Word paragraph of each line, in the given order, for bodies that hold no table.
QString paragraphs(const QStringList &lines) {
    QString xml;
    for (const QString &line : lines) {
        xml += word_paragraph(line);
    }
    return xml;
}

// Checks which paragraphs reach the text: one of 180 characters stays and one of 200 is dropped,
// blank ones are left out, and a repeated one counts once even if its case and spacing differ.
TEST_F(WordFiles, TextKeepsShortParagraphsOnceAndRunsTabsTogether) {
    const QString heading = QStringLiteral("Rechnung Nr. RE-2016-17");
    // A paragraph holding a text box that repeats the heading.
    const QString text_box =
        QStringLiteral(
            "<w:p><w:r><w:t>Vor</w:t></w:r><w:r><w:drawing><w:txbxContent>%1</w:txbxContent>"
            "</w:drawing></w:r></w:p>")
            .arg(word_paragraph(heading));
    // Neither the tab nor the line break leaves a character behind, so the two words come out as
    // "Pos.Menge".
    const QString tabbed =
        QStringLiteral("<w:p><w:r><w:t>Pos.</w:t><w:tab/><w:t>Menge</w:t><w:br/></w:r></w:p>");
    const QString body = word_paragraph(heading) + text_box + tabbed +
                         word_paragraph(QString(200, QLatin1Char('x'))) +
                         word_paragraph(QStringLiteral("  rechnung   nr. re-2016-17 ")) +
                         word_paragraph(QStringLiteral("   ")) +
                         word_paragraph(QString(180, QLatin1Char('y')));
    // The text box's content is joined to the paragraph around it, giving "VorRechnung Nr.
    // RE-2016-17". Its inner paragraph adds no line of its own, as the heading is already there.
    EXPECT_EQ(_extract_docx_text(write(body)),
              QStringList({heading, QStringLiteral("VorRechnung Nr. RE-2016-17"),
                           QStringLiteral("Pos.Menge"), QString(180, QLatin1Char('y'))})
                  .join(QLatin1Char('\n')));
}

TEST_F(WordFiles, HeaderAndFooterFollowTheBodyAndADocumentWithoutBodyReadsTheRest) {
    ZipEntries entries = word_file(word_paragraph(QStringLiteral("Körper")));
    const QString part = QStringLiteral(
        "<w:hdr "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">%1</w:hdr>");
    // The footer is put into the archive before the header, yet the header is expected first: the
    // order of the text does not follow the order of the entries.
    entries.append({QStringLiteral("word/footer1.xml"),
                    part.arg(word_paragraph(QStringLiteral("Fuß"))).toUtf8()});
    entries.append({QStringLiteral("word/header1.xml"),
                    part.arg(word_paragraph(QStringLiteral("Kopf"))).toUtf8()});
    const QString path = dir.filePath(QStringLiteral("teile.docx"));
    write_zip(path, entries);
    EXPECT_EQ(_extract_docx_text(path), QStringLiteral("Körper\nKopf\nFuß"));

    // Relies on word_file putting the body first in its list; with that entry gone, only header
    // and footer are left to read.
    entries.removeFirst();
    write_zip(path, entries);
    EXPECT_EQ(_extract_docx_text(path), QStringLiteral("Kopf\nFuß"));
    // An archive without any Word part is no error: the import gives an empty text and still adds
    // its note.
    write_zip(path, {{QStringLiteral("anderes.xml"), "<a/>"}});
    const Extraction empty = extract_invoice(path);
    EXPECT_EQ(empty.text, QString());
    EXPECT_EQ(empty.notes.first(), kWordNote);
}

const QStringList kHeader = {"Pos.", "Menge",  "Bezeichnung", "Einzelpreis",
                             "USt.", "Rabatt", "Gesamtpreis"};
// Matches kHeader column by column. The amounts agree: 2 times 40,00 is 80,00, less 10 % is 72,00;
// the tax rate is not part of the total.
const QStringList kRow = {"1", "2 Stk.", "Wartung", "40,00 €", "19 %", "10 %", "72,00 €"};

TEST_F(WordFiles, ItemTablesAndTheCellsAfterPos) {
    struct Case {
        const char *name;
        QString body;
        QStringList expected;  // position, quantity, description, unit price, discount, total
    };
    // With "Position" in place of "Pos." the table is still recognised, but the reading of cells
    // after "Pos." does not set in. This shows what the table gives by itself, for example "40,00
    // €" with its currency sign.
    QStringList position_header = kHeader;
    position_header[0] = QStringLiteral("Position");
    QStringList wrong_header = kHeader;
    wrong_header[2] = QStringLiteral("Beschreibung");
    // The same kind of item as loose paragraphs, without a table: 2 times 80,00 is 160,00, less 10
    // % is 144,00.
    const QStringList separate_cells = {"Pos.",    "1",    "2 Std.", "Beratung",
                                        "80,00 €", "19 %", "10 %",   "144,00 €"};
    // A dash instead of the total makes the import work it out from quantity, price and discount,
    // which has to give the same 144,00.
    QStringList dash_cells = separate_cells;
    dash_cells.last() = QStringLiteral("-");
    const Case cases[] = {
        // The cell reading after "Pos." replaces the table's item.
        {"table with Pos.",
         word_table({kHeader, kRow}),
         {"1", "2 Stk.", "Wartung", "40,00", "10 %", "72,00"}},
        // Without a "Pos." line the table's cell texts stay as they are.
        {"table alone",
         word_table({position_header, kRow, {"", "", "Summe", "", "", "", "72,00 €"}}),
         {"1", "2 Stk.", "Wartung", "40,00 €", "10 %", "72,00 €"}},
        {"cells on lines",
         paragraphs(separate_cells),
         {"1", "2 Std.", "Beratung", "80,00", "10 %", "144,00"}},
        {"computed total",
         paragraphs(dash_cells),
         {"1", "2 Std.", "Beratung", "80,00", "10 %", "144,00"}},
    };
    for (const Case &c : cases) {
        const Extraction result = extract_invoice(write(c.body));
        // Exactly one item also means that the "Summe" row, which has no position, is not taken
        // for an item. The check has to stop the test, as first() needs a filled list.
        ASSERT_EQ(result.items.size(), 1) << c.name << "\n" << result.text.toStdString();
        const InvoiceItem &item = result.items.first();
        EXPECT_EQ(QStringList({item.position, item.quantity, item.description, item.unit_price,
                               item.discount, item.line_total}),
                  c.expected)
            << c.name;
        // With these headings the unit stays inside the quantity, as in "2 Stk.", and the field
        // for it remains empty.
        EXPECT_EQ(item.unit, QString()) << c.name;
        EXPECT_EQ(result.notes.first(), kWordNote) << c.name;
    }
    // "Beschreibung" is an item heading too; with such headings the unit
    // written in the quantity column is the item's unit.
    position_header[2] = QStringLiteral("Beschreibung");
    const Extraction synonyms = extract_invoice(write(word_table({position_header, kRow})));
    ASSERT_EQ(synonyms.items.size(), 1);
    EXPECT_EQ(synonyms.items[0].quantity, QStringLiteral("2"));
    EXPECT_EQ(synonyms.items[0].unit, QStringLiteral("Stk."));
    EXPECT_EQ(synonyms.items[0].description, QStringLiteral("Wartung"));
}

// Repeated cell texts stand once in the document text, so the cells after
// "Pos." lose most rows of a table whose rows repeat them; the table holds.
TEST_F(WordFiles, ATableWhoseRowsRepeatTheirAmountsKeepsEveryRow) {
    QList<QStringList> rows = {kHeader};
    for (int row = 1; row <= 50; ++row) {
        // Quantity, tax rate and amounts are the same in all 50 rows; only position and
        // description differ. The discount cell is empty.
        rows.append({QString::number(row), QStringLiteral("1 Stk."),
                     QStringLiteral("Artikel %1").arg(row), QStringLiteral("80,00 €"),
                     QStringLiteral("19 %"), QString(), QStringLiteral("80,00 €")});
    }
    const Extraction result = extract_invoice(write(word_table(rows)));
    ASSERT_EQ(result.items.size(), 50);
    EXPECT_EQ(result.items.last().description, QStringLiteral("Artikel 50"));
    // The currency sign shows where the item came from: the table keeps it, while the cells after
    // "Pos." would give "80,00".
    EXPECT_EQ(result.items.last().line_total, QStringLiteral("80,00 €"));
}

TEST_F(WordFiles, RecipientByLegalForm) {
    struct Case {
        QStringList lines;
        const char *name;
        const char *address;
    };
    // In the second case "Postfach" has no digit and is skipped, and the address ends after "Weg
    // 1" and "Ort 2", without "Ort 3". In the last one "kg" stands inside a word and is no legal
    // form.
    const Case cases[] = {
        {{"Rechnung", "Muster GmbH", "Hauptstraße 5", "12345 Musterstadt"},
         "Muster GmbH",
         "Hauptstraße 5, 12345 Musterstadt"},
        {{"Handel Meier e.K.", "Postfach", "Weg 1", "Ort 2", "Ort 3"},
         "Handel Meier e.K.",
         "Weg 1, Ort 2"},
        {{"Handel Meier e. K.", "Weg 1"}, "Handel Meier e. K.", "Weg 1"},
        // A legal form without digits below it: the search goes on.
        {{"Erste KG", "ohne", "Ziffern", "hier", "Zweite GbR", "Am Markt 3"},
         "Zweite GbR",
         "Am Markt 3"},
        {{"Mathilda Musterfrau GmbH", "Weg 1"}, "", ""},
        {{"Musterkgb", "Weg 1"}, "", ""},
    };
    for (const Case &c : cases) {
        WordDocument document;
        // The document is built in memory with text alone, so the recipient is found without a
        // file or tables.
        document.text = c.lines.join(QLatin1Char('\n'));
        const Extraction result = extract_docx(document);
        // An empty name marks a first line that must not become the recipient. What else the
        // import may find there is left open.
        if (*c.name) {
            EXPECT_EQ(result.buyer_name, QString::fromUtf8(c.name)) << c.name;
            EXPECT_EQ(result.buyer_address, QString::fromUtf8(c.address)) << c.name;
        } else {
            EXPECT_NE(result.buyer_name, c.lines.first()) << c.lines.first().toStdString();
        }
    }
}

TEST_F(WordFiles, BrokenFilesGiveGermanErrors) {
    // Gives the message of the error, or "(read)" when the import succeeds, so that an unexpected
    // success shows up as a plain mismatch.
    const auto error_of = [](const QString &path) {
        try {
            extract_invoice(path);
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QStringLiteral("(read)");
    };
    const QString not_zip = dir.filePath(QStringLiteral("text.docx"));
    QFile file(not_zip);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("kein zip");
    // Closing writes out the buffered bytes; the import opens the file anew by its path and would
    // otherwise find it empty.
    file.close();
    EXPECT_EQ(error_of(not_zip),
              QStringLiteral("Die Datei „text.docx“ ist kein lesbares Office-Dokument oder ist "
                             "beschädigt."));
    const QString malformed = dir.filePath(QStringLiteral("xml.docx"));
    // A proper archive whose body part opens two elements and closes neither. The error must
    // therefore name the part as well as the file, and the file without its folder.
    write_zip(malformed, {{QStringLiteral("word/document.xml"), "<w:document><w:body>"}});
    EXPECT_EQ(error_of(malformed),
              QStringLiteral("Die Datei „xml.docx“ ist beschädigt: Der Teil „word/document.xml“ "
                             "ist kein gültiges XML."));
}

}  // namespace
}  // namespace tarvello::parser
