// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Word and Excel invoices, and files made to exhaust the reader, imported
// through the window.
#include "import_window_fixture.h"
#include "office_files.h"
#include "tarvello/parser/worker_read.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvello::testing {
namespace {

using namespace parser::testing;
using namespace std::chrono_literals;

// Builds small Word and Excel files in memory, imports them through the upload button and checks
// the table, the net and the status message, then feeds the window a file that is too much for the
// reader. Both formats are zip archives of XML parts, so zip() packs the given entries into the
// test's folder and returns the path for the file dialog to answer.
class OfficeImportWindow : public ImportWindow {
protected:
    QString zip(const QString &name, const ZipEntries &entries) {
        const QString path = dir.filePath(name);
        write_zip(path, entries);
        return path;
    }
};

TEST_F(OfficeImportWindow, WordAndExcelInvoicesFillTheTableInMoneyForm) {
    struct Case {
        const char *name;
        ZipEntries file;
        QStringList rows;
        const char *net;
    };
    // In the Word row 2 × 40,00 less 10 % is the stated 72,00. The Excel sheet leaves the position
    // and total cells empty, so the rows are numbered 1 and 2 and the totals calculated: 2 × 80,00
    // = 160,00 and 2 × 12,35 = 24,70, together 184,70. Rounding after multiplying would give
    // 24,69.
    const Case cases[] = {
        {"rechnung.docx",
         word_file(word_paragraph(QStringLiteral("Rechnungsnummer: W-1")) +
                   word_table({{"Position", "Menge", "Bezeichnung", "Einzelpreis", "USt.", "Rabatt",
                                "Gesamtpreis"},
                               {"1", "2 Stk.", "Wartung", "40,00 €", "19 %", "10 %", "72,00 €"}})),
         // The quantity is no number, so the read total stays, in money form.
         {QStringLiteral("1|2 Stk.|Stück|Wartung|40,00|10 %|72,00")},
         "72,00"},
        {"rechnung.xlsx",
         excel_file({{QStringLiteral("Rechnung"),
                      sheet_row(1, {text_cell("A1", "Rechnung")}) +
                          sheet_row(10, {text_cell("C10", "Rechnung Nr. RE-77")}) +
                          sheet_row(20, {text_cell("A20", "Pos."), text_cell("B20", "Beschreibung"),
                                         text_cell("C20", "Menge"), text_cell("D20", "Einzelpreis"),
                                         text_cell("E20", "Gesamtpreis")}) +
                          sheet_row(21, {text_cell("B21", "Beratung"), number_cell("C21", "2"),
                                         number_cell("D21", "80")}) +
                          sheet_row(22, {text_cell("B22", "Material"), number_cell("C22", "2"),
                                         number_cell("D22", "12.345")})}}),
         // A price of more decimals is rounded to cents first, as typing it would.
         {QStringLiteral("1|2|Stück|Beratung|80,00||160,00"),
          QStringLiteral("2|2|Stück|Material|12,35||24,70")},
         "184,70"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = zip(QString::fromUtf8(c.name), c.file);
        choose(path);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(editor.window.net_edit->text(), QString::fromUtf8(c.net));
        // Despite its name the member holds the path of the source file in these formats too.
        EXPECT_EQ(editor.window.pdf_path, path);
        EXPECT_FALSE(editor.window.is_new_invoice);
        // The message starts with the suffix in capitals, DOCX or XLSX. The line break at the end
        // of the compared text means that at least one note follows in both cases.
        EXPECT_TRUE(editor.window._base_status_message->startsWith(
            QFileInfo(path).suffix().toUpper() +
            QStringLiteral(" lokal eingelesen. Rechnungsdaten und Positionen können bearbeitet "
                           "werden.\n")));
    }
}

TEST_F(OfficeImportWindow, AFileMadeToExhaustTheReaderEndsInTheFailureBox) {
    MainWindow &window = editor.window;
    // Set before the click, because the read starts and ends within it.
    window.import_limits.time = 1500ms;
    window.number_edit->setText(QStringLiteral("ALT-1"));
    // A Word file whose one part unpacks to 10 MiB of zeros.
    const QString path = zip(QStringLiteral("bombe.docx"),
                             {{QStringLiteral("word/document.xml"), QByteArray(10 << 20, '\0')}});
    // The answers are lined up in the order the window asks: the file, then whether to give up the
    // changed number, then the box for the failed read.
    editor.dialogs->answer_open_file(path).answer_choice(1).expect_critical();  // "Verwerfen"
    window.upload_invoice_btn->click();
    // Zeros are no XML either, but the message has to speak of a file too complex to read, not of
    // a damaged one.
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Die Datei konnte nicht eingelesen werden.\n\nDetails: „bombe.docx“ "
                             "ist zu komplex, um gelesen zu werden."));
    // Agreeing to discard does not empty the form by itself; only a successful read replaces its
    // content.
    EXPECT_EQ(window.number_edit->text(), QStringLiteral("ALT-1"));
}

}  // namespace
}  // namespace tarvello::testing
