// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A tax mode per position in the window: new rows take the invoice's, rows of
// several rates compute their totals from the rows, and the form hands each
// row's mode to the preflight and the archive.
#include "editor_window.h"
#include "stored_data.h"
#include "tarvello/app/line_items.h"
#include "tarvello/zugferd_export/preflight.h"
#include "valid_invoice.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Two positions of 100,00 each.
void two_positions(EditorWindow &editor) {
    editor.window.add_item_row();
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("100"));
    editor.edit_cell(1, COL_UNIT_PRICE, QStringLiteral("100"));
}

QStringList rates(const EditorWindow &editor) {
    QStringList shown;
    for (int row = 0; row < editor.window.items_table->rowCount(); ++row) {
        shown << editor.cell(row, COL_TAX_MODE);
    }
    return shown;
}

TEST(ItemRates, NewRowsFollowTheInvoicesModeRowsWithTheirOwnKeepIt) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    two_positions(editor);
    EXPECT_EQ(rates(editor), (QStringList{"19 %", "19 %"}));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "38,00", "238,00"}));
    EXPECT_TRUE(window.vat_breakdown_label->isHidden());

    // All rows agree: switching the invoice to the small business rule works as ever.
    window.tax_mode_combo->setCurrentIndex(4);
    EXPECT_EQ(rates(editor), (QStringList{"0 % (§ 19)", "0 % (§ 19)"}));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "0,00", "200,00"}));

    window.tax_mode_combo->setCurrentIndex(0);
    editor.choose(1, COL_TAX_MODE, QStringLiteral("7 %"));
    window.add_item_row();
    EXPECT_EQ(rates(editor), (QStringList{"19 %", "7 %", "19 %"}));
    window.tax_mode_combo->setCurrentIndex(3);
    EXPECT_EQ(rates(editor),
              (QStringList{"0 % (nicht steuerbar)", "7 %", "0 % (nicht steuerbar)"}));
    // A row given the invoice's mode is taxed as the invoice again and follows it.
    editor.choose(1, COL_TAX_MODE, QStringLiteral("0 % (nicht steuerbar)"));
    window.tax_mode_combo->setCurrentIndex(1);
    EXPECT_EQ(rates(editor), (QStringList{"7 %", "7 %", "7 %"}));
    EXPECT_EQ(window.items_table->item(0, COL_TAX_MODE)->toolTip(),
              QStringLiteral("7 % Umsatzsteuer"));
}

TEST(ItemRates, SeveralRatesTakeTheAmountsFromTheRowsOneRateTheTypedOne) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    two_positions(editor);
    editor.choose(1, COL_TAX_MODE, QStringLiteral("7 %"));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "26,00", "226,00"}));
    EXPECT_TRUE(window.vat_breakdown_label->isVisibleTo(&window));
    EXPECT_EQ(window.vat_breakdown_label->text(),
              QStringLiteral("Umsatzsteuer 19 % auf 100,00 €: 19,00 €\n"
                             "Umsatzsteuer 7 % auf 100,00 €: 7,00 €"));
    // A typed amount gives way to what the rows say.
    EditorWindow::type_into(window.vat_edit, QStringLiteral("30"));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "26,00", "226,00"}));
    EditorWindow::type_into(window.total_edit, QStringLiteral("300"));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "26,00", "226,00"}));
    // An exempt row shows its own line at 0 %.
    editor.choose(0, COL_TAX_MODE, QStringLiteral("0 % (§ 4)"));
    EXPECT_EQ(window.vat_breakdown_label->text(),
              QStringLiteral("Umsatzsteuer 7 % auf 100,00 €: 7,00 €\n"
                             "Umsatzsteuer 0 % (§ 4) auf 100,00 €: 0,00 €"));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "7,00", "207,00"}));

    // Both rows at 7 % under the 19 % mode: one rate again, so the field typed last counts.
    editor.choose(0, COL_TAX_MODE, QStringLiteral("7 %"));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "14,00", "214,00"}));
    EXPECT_TRUE(window.vat_breakdown_label->isHidden());
    EditorWindow::type_into(window.total_edit, QStringLiteral("107"));
    EXPECT_EQ(editor.totals(), (QStringList{"100,00", "7,00", "107,00"}));
}

TEST(ItemRates, TheFormHandsEachRowsModeOnAndTakesItBack) {
    const testing::StoredCompany company;
    EditorWindow editor;
    MainWindow &window = editor.window;
    testing::fill_valid_invoice(editor);
    window.add_item_row();
    editor.edit_cell(1, COL_DESCRIPTION, QStringLiteral("Fachbuch"));
    editor.edit_cell(1, COL_UNIT_PRICE, QStringLiteral("100"));
    editor.choose(1, COL_TAX_MODE, QStringLiteral("7 %"));

    const InvoiceFields invoice = window._read_form();
    ASSERT_EQ(invoice.rows.size(), 2u);
    EXPECT_FALSE(invoice.rows[0].tax_mode.has_value());
    EXPECT_EQ(invoice.rows[1].tax_mode, std::optional<int>(1));
    // 7 % and 19 % in one invoice pass the preflight with one breakdown each.
    const facturx::DataMap map = zugferd_export::validate_zugferd_data(invoice);
    EXPECT_EQ(map.list(QStringLiteral("BG-23")).size(), 2u);
    EXPECT_EQ(map.text(QStringLiteral("BT-110")), QStringLiteral("26.00"));

    window.new_invoice();
    EXPECT_EQ(rates(editor), QStringList{"19 %"});
    window._write_form(invoice);
    window._update_totals_from_items();
    EXPECT_EQ(rates(editor), (QStringList{"19 %", "7 %"}));
    EXPECT_EQ(editor.totals(), (QStringList{"200,00", "26,00", "226,00"}));
    EXPECT_EQ(window._read_form().rows[1].tax_mode, std::optional<int>(1));
}

}  // namespace
}  // namespace tarvello
