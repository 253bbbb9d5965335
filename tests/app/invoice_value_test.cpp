// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "tarvello/app/line_items.h"
#include "tarvello/zugferd_export/preflight_error.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Reading the form must neither tidy nor drop anything. Two different rows are written and read
// back: a complete line item, and the placeholder row that has a single cell and no unit choice.
TEST(InvoiceValue, ReadsFieldsInTableOrderAndRowsAsWritten) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.number_edit->setText(QStringLiteral(" RE-7 "));
    window.date_edit->setDate(QDate(2024, 3, 5));
    window.buyer_name_edit->setPlainText(QStringLiteral("Müller & Söhne\nEinkauf"));
    window.add_item_row();

    InvoiceRow article;
    // Cells stand in column order. The line break in the description and the separate extra text
    // must both come back unchanged.
    article.cells = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("Std."),
                                QStringLiteral("Beratung\nvor Ort"), QStringLiteral("50,00"),
                                QStringLiteral("0 %"), QStringLiteral("100,00")};
    article.extra = QStringLiteral("vor Ort");
    window._write_item_row(0, article);
    InvoiceRow placeholder;
    placeholder.cells = QStringList{NO_ITEMS_PLACEHOLDER};
    // Without a unit choice the row has no unit of its own, and this flag must survive the round
    // trip too.
    placeholder.has_unit_choice = false;
    window._write_item_row(1, placeholder);

    const InvoiceFields invoice = window._read_form();
    QStringList keys;
    for (const auto &[key, text] : invoice.fields) {
        keys << key;
    }
    QStringList expected_keys;
    for (const auto &[key, widget] : window._project_fields()) {
        expected_keys << key;
    }
    // Compared with the window's own field table instead of a written list, so this holds the two
    // together when a field is added.
    EXPECT_EQ(keys, expected_keys);
    // The surrounding spaces are kept. Trimming is left to the code that uses the value.
    EXPECT_EQ(invoice.field(QStringLiteral("invoice_number")), QStringLiteral(" RE-7 "));
    EXPECT_EQ(invoice.field(QStringLiteral("invoice_date")), QStringLiteral("05.03.2024"));
    EXPECT_EQ(invoice.field(QStringLiteral("buyer_name")), QStringLiteral("Müller & Söhne\nEinkauf"));
    // An unknown key reads as empty text; it neither throws nor stops the program.
    EXPECT_EQ(invoice.field(QStringLiteral("no_such_field")), QString());

    // Stops here on a wrong count, because the lines below index into the rows.
    ASSERT_EQ(invoice.rows.size(), 2u);
    EXPECT_EQ(invoice.rows[0].cells, article.cells);
    EXPECT_EQ(invoice.rows[0].extra, article.extra);
    EXPECT_TRUE(invoice.rows[0].has_unit_choice);
    EXPECT_EQ(invoice.rows[1].cell(COL_POSITION), NO_ITEMS_PLACEHOLDER);
    // The placeholder has no cell for this column, and cell() answers with empty text instead of
    // reading past the end.
    EXPECT_EQ(invoice.rows[1].cell(COL_UNIT), QString());
    EXPECT_FALSE(invoice.rows[1].has_unit_choice);
    EXPECT_EQ(invoice.seller_source_index, 1);
    EXPECT_TRUE(invoice.created_in_program());
}

// Writing a row must put _loading_items back to the value it had, not simply to false, since the
// writer may be called in the middle of a larger load.
TEST(InvoiceValue, RowWriterLeavesChangeHandlingAsItWas) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    InvoiceRow row;
    row.cells = QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("kg"),
                            QStringLiteral("Äpfel"), QStringLiteral("2,00"), QStringLiteral("0 %"),
                            QStringLiteral("6,00")};
    // Both values are needed: a writer that always ended with false would pass the first round and
    // fail only the second.
    for (const bool loading : {false, true}) {
        window._loading_items = loading;
        window._write_item_row(0, row);
        EXPECT_EQ(window._loading_items, loading);
    }
    window._loading_items = false;
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("kg"));
    EXPECT_EQ(editor.cell(0, COL_LINE_TOTAL), QStringLiteral("6,00"));
}

// _run_guarded runs the action and turns an exception into a dialog and a false result. The type
// of the exception decides which dialog appears and whether the caller's title and intro are used.
TEST(UserOperation, FindingsWarnFailuresGoToTheCriticalBoxAndSuccessIsQuiet) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    const QString title = QStringLiteral("Speichern fehlgeschlagen");
    const QString intro = QStringLiteral("Die Rechnung konnte nicht gespeichert werden.");

    // No dialog is prepared, as an action that does not throw only returns true.
    EXPECT_TRUE(window._run_guarded(title, intro, [] {}));

    editor.dialogs->expect_warning();
    EXPECT_FALSE(window._run_guarded(title, intro, [] {
        // A preflight finding is something the user can correct, so it gets a warning with a title
        // of its own, and the caller's title and intro do not appear.
        throw zugferd_export::ExportPreflightError(QStringLiteral("Rechnungsnummer fehlt."));
    }));
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Angaben fehlen oder sind unklar"));
    EXPECT_EQ(editor.dialogs->last().text, QStringLiteral("Rechnungsnummer fehlt."));

    editor.dialogs->expect_critical();
    EXPECT_FALSE(window._run_guarded(title, intro, [] {
        // Any other failure shows the caller's title, then its intro with the exception's message
        // as details. The umlauts and quotation marks check that what() is read as UTF-8.
        throw std::runtime_error("Datenträger voll – „ä“");
    }));
    EXPECT_EQ(editor.dialogs->last().title, title);
    EXPECT_EQ(editor.dialogs->last().text,
              intro + QStringLiteral("\n\nDetails: Datenträger voll – „ä“"));
}

}  // namespace
}  // namespace tarvello
