// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "tarvello/app/line_items.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// One position: quantity, unit price, discount.
void fill_first_row(EditorWindow &editor, const char *quantity, const char *price,
                    const char *discount) {
    // The texts go in as a user would type them, so every edit sets off its own calculation. The
    // totals are complete only after the third: "2", "50" and "0 %" give a net amount of 100,00.
    editor.edit_cell(0, COL_QUANTITY, QString::fromUtf8(quantity));
    editor.edit_cell(0, COL_UNIT_PRICE, QString::fromUtf8(price));
    editor.edit_cell(0, COL_DISCOUNT, QString::fromUtf8(discount));
}

TEST(Totals, TypedAmountsGiveTheOtherTwo) {
    struct Case {
        int tax_mode;
        const char *field, *typed, *net, *vat, *gross;
    };
    // Mode 0 stands for 19 %, mode 1 for 7 % and mode 2 for a zero rate. Halves round up: 1,50
    // gives 0.285 and so 0,29 VAT. A dot is read as a decimal point, so "1.000" is one euro. VAT
    // typed at a zero rate has no net amount to be derived from, so net is 0,00 and gross equals
    // the VAT.
    const Case cases[] = {
        {0, "net", "1,50", "1,50", "0,29", "1,79"},
        {0, "gross", "10", "8,40", "1,60", "10,00"},
        {1, "gross", "100", "93,46", "6,54", "100,00"},
        {0, "gross", "1.000", "0,84", "0,16", "1,00"},
        {0, "vat", "1,00", "5,26", "1,00", "6,26"},
        {2, "vat", "19", "0,00", "19,00", "19,00"},
        {1, "net", "12,5", "12,50", "0,88", "13,38"},
    };
    for (const Case &c : cases) {
        // A new editor for each case, so that the field typed last in one case cannot steer the
        // next.
        EditorWindow editor;
        // The mode comes before the amount because typing calculates at once with the rate then in
        // force.
        editor.window.tax_mode_combo->setCurrentIndex(c.tax_mode);
        const QString field = QString::fromLatin1(c.field);
        QLineEdit *edit = field == QLatin1String("net")   ? editor.window.net_edit
                          : field == QLatin1String("vat") ? editor.window.vat_edit
                                                          : editor.window.total_edit;
        EditorWindow::type_into(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.totals(),
                  (QStringList{QString::fromLatin1(c.net), QString::fromLatin1(c.vat),
                               QString::fromLatin1(c.gross)}))
            << c.field << " " << c.typed;
        // The window remembers which amount was typed last; a later change of the tax mode
        // calculates from it.
        EXPECT_EQ(editor.window._total_source, field);
    }
}

TEST(Totals, UnreadableInputStaysAsTypedAndChangesNothing) {
    EditorWindow editor;
    fill_first_row(editor, "2", "50", "0 %");
    ASSERT_EQ(editor.totals(), (QStringList{"100,00", "19,00", "119,00"}));
    EditorWindow::type_into(editor.window.net_edit, QStringLiteral("abc"));
    EXPECT_EQ(editor.totals(), (QStringList{"abc", "19,00", "119,00"}));
    // The field counts as the source even though its text could not be read.
    EXPECT_EQ(editor.window._total_source, QStringLiteral("net"));

    // A rate outside 0 to 100 stops the calculation the same way.
    editor.window.vat_rate_edit->setText(QStringLiteral("150"));
    // The typed gross amount is still brought to two decimals, from 50 to 50,00, but with the rate
    // refused neither net nor VAT is derived from it.
    EditorWindow::type_into(editor.window.total_edit, QStringLiteral("50"));
    EXPECT_EQ(editor.totals(), (QStringList{"abc", "19,00", "50,00"}));
}

TEST(Totals, LineTotalsFollowQuantityPriceAndDiscount) {
    EditorWindow editor;
    // 3 × 33,33 = 99,99, less 10 % is 89.991 and rounds to 89,99. VAT is 19 % of that rounded
    // amount, 17.098, so 17,10.
    fill_first_row(editor, "3", "33,33", "10 %");
    EXPECT_EQ(editor.cell(0, COL_LINE_TOTAL), QStringLiteral("89,99"));
    EXPECT_EQ(editor.totals(), (QStringList{"89,99", "17,10", "107,09"}));

    editor.edit_cell(0, COL_DISCOUNT, QStringLiteral("150"));  // left alone
    EXPECT_EQ(editor.cell(0, COL_LINE_TOTAL), QStringLiteral("89,99"));
    // An unreadable discount is treated differently from one out of range: it is taken as zero and
    // the full 99,99 comes back, where 150 left the line total alone.
    editor.edit_cell(0, COL_DISCOUNT, QStringLiteral("viel"));  // counts as none
    EXPECT_EQ(editor.cell(0, COL_LINE_TOTAL), QStringLiteral("99,99"));
    editor.edit_cell(0, COL_QUANTITY, QStringLiteral("drei"));  // left alone
    EXPECT_EQ(editor.cell(0, COL_LINE_TOTAL), QStringLiteral("99,99"));
}

TEST(Totals, WarningsNameTheDifferencesAndClearAgain) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    // Sets the message that has to return once no warning is left.
    window._set_status(QStringLiteral("Bereit."));
    // The positions are edited in the second row, index 1, which the warnings call "Position 2".
    window.add_item_row();
    editor.edit_cell(1, COL_QUANTITY, QStringLiteral("3"));
    editor.edit_cell(1, COL_UNIT_PRICE, QStringLiteral("33,33"));
    editor.edit_cell(1, COL_DISCOUNT, QStringLiteral("10 %"));
    EXPECT_EQ(window.status->text(), QStringLiteral("Bereit."));

    editor.edit_cell(1, COL_LINE_TOTAL, QStringLiteral("90"));  // one cent off: fine
    EXPECT_EQ(window.status->text(), QStringLiteral("Bereit."));
    EXPECT_EQ(editor.cell(1, COL_LINE_TOTAL), QStringLiteral("90"));  // stays as typed

    // A typed line total is kept and compared with quantity × price less discount. At 95,00 the
    // difference from 89,99 is more than the one cent let through above.
    editor.edit_cell(1, COL_LINE_TOTAL, QStringLiteral("95,00"));
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Prüfhinweis: Position 2: erwartet 89,99 €, eingetragen 95,00 €. "
                             "Bitte Angaben prüfen."));
    EXPECT_FALSE(window.status->styleSheet().isEmpty());

    // A quiet write sets off no calculation, so the gross amount can be made to contradict the
    // others. For the same reason the warnings have to be refreshed by hand.
    window._set_text_quietly(window.total_edit, QStringLiteral("1,00"));
    window._refresh_calculation_warnings();
    EXPECT_EQ(window.status->text(),
              QStringLiteral("Prüfhinweis: Position 2: erwartet 89,99 €, eingetragen 95,00 €; "
                             "Netto + Umsatzsteuer stimmt nicht mit dem Gesamtbetrag überein. "
                             "Bitte Angaben prüfen."));

    // Now the net amount also disagrees with the line totals, 10,00 against 95,00, which adds a
    // third kind of warning.
    window._set_text_quietly(window.net_edit, QStringLiteral("10,00"));
    window._refresh_calculation_warnings();
    EXPECT_TRUE(window.status->text().contains(
        QStringLiteral("Positionssumme 95,00 € weicht vom Nettobetrag 10,00 € ab")));

    // "3,0" is the same quantity, but the edit alone replaces the typed 95,00 by 89,99 and renews
    // the totals from it. With the contradictions gone, the earlier message returns and the red
    // look goes.
    editor.edit_cell(1, COL_QUANTITY, QStringLiteral("3,0"));  // recomputes the line total
    EXPECT_EQ(window.status->text(), QStringLiteral("Bereit."));
    EXPECT_TRUE(window.status->styleSheet().isEmpty());
}

TEST(TaxModes, SwitchingModesRecalculatesFromTheLineTotals) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    fill_first_row(editor, "2", "50", "0 %");
    window.tax_mode_combo->setCurrentIndex(1);
    EXPECT_EQ(window.vat_rate_edit->text(), QStringLiteral("7"));
    EXPECT_EQ(editor.totals(), (QStringList{"100,00", "7,00", "107,00"}));

    // After a VAT entry a zero rate keeps the net amount; a new invoice then takes it from the
    // line totals again.
    EditorWindow::type_into(window.vat_edit, QStringLiteral("14"));
    ASSERT_EQ(editor.totals(), (QStringList{"200,00", "14,00", "214,00"}));
    // At a zero rate no net amount can be derived from VAT, so a new invoice goes back to its line
    // totals: 100,00 instead of 200,00.
    window.tax_mode_combo->setCurrentIndex(4);
    EXPECT_EQ(window.tax_mode_combo->currentText(),
              QStringLiteral("Kleinunternehmerregelung (§ 19 UStG)"));
    EXPECT_EQ(window.vat_rate_edit->text(), QStringLiteral("0"));
    EXPECT_EQ(editor.totals(), (QStringList{"100,00", "0,00", "100,00"}));
    EXPECT_EQ(window._selected_tax_rate(), Decimal(0));

    // An imported invoice at a zero rate: after a typed VAT amount the net stays; after a typed
    // gross amount the net is taken from it. VAT becomes 0,00 and gross equals net.
    window.is_new_invoice = false;
    // Both cases reach the same three totals and differ only in the field typed last, so the
    // different results after the switch come from that field alone.
    const struct {
        QLineEdit *typed;
        const char *text;
        QStringList totals;
    } cases[] = {
        {window.vat_edit, "19", {"100,00", "0,00", "100,00"}},
        {window.total_edit, "119", {"119,00", "0,00", "119,00"}},
    };
    for (const auto &c : cases) {
        // Back to 19 % and a typed net of 100, because the round before ended at a zero rate.
        window.tax_mode_combo->setCurrentIndex(0);
        EditorWindow::type_into(window.net_edit, QStringLiteral("100"));
        EditorWindow::type_into(c.typed, QString::fromUtf8(c.text));
        ASSERT_EQ(editor.totals(), (QStringList{"100,00", "19,00", "119,00"}));
        window.tax_mode_combo->setCurrentIndex(2);
        EXPECT_EQ(editor.totals(), c.totals) << c.typed->accessibleName().toStdString();
    }
}

TEST(TaxModes, ImportedSixteenPercentKeepsItsRate) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.is_new_invoice = false;
    window.vat_rate_edit->setText(QStringLiteral("16"));
    // The spy is attached before the call, so that it would catch a change signal sent while the
    // mode is selected.
    QSignalSpy mode_changes(window.tax_mode_combo, &QComboBox::currentIndexChanged);
    // No mode has a rate of 16, so the box falls back to a tax-exempt entry while the rate field
    // keeps 16. Were the change handled as a user's choice, the imported rate would be
    // overwritten.
    window._sync_tax_mode_from_rate();
    EXPECT_EQ(mode_changes.count(), 0);  // selected quietly: no tax-mode handling
    EXPECT_EQ(window.tax_mode_combo->currentText(),
              QStringLiteral("Steuerfreie Leistung nach § 4 UStG"));
    EXPECT_EQ(window.vat_rate_edit->text(), QStringLiteral("16"));
    EditorWindow::type_into(window.net_edit, QStringLiteral("100"));
    EXPECT_EQ(editor.totals(), (QStringList{"100,00", "16,00", "116,00"}));

    // "7,00" finds the mode whose rate is written "7", so rates are compared by value and not by
    // text.
    window.vat_rate_edit->setText(QStringLiteral("7,00"));
    window._sync_tax_mode_from_rate();
    EXPECT_EQ(window.tax_mode_combo->currentIndex(), 1);
    // Matching the mode calculates nothing: the amounts still show 16 % until the next edit.
    EXPECT_EQ(editor.totals(), (QStringList{"100,00", "16,00", "116,00"}));
}

TEST(TaxModes, BoxShowsLongLabelsRightAlignedAndComplete) {
    EditorWindow editor;
    QComboBox *box = editor.window.tax_mode_combo;
    ASSERT_EQ(box->count(), 9);
    // The box lists the modes in the order of tax_modes, so an index of one is valid for the
    // other. The tests that select a mode by number rely on it.
    for (int index = 0; index < box->count(); ++index) {
        EXPECT_EQ(box->itemText(index), editor.window.tax_modes[index].label);
        EXPECT_EQ(box->itemData(index).toString(), editor.window.tax_modes[index].rate);
    }
    EXPECT_EQ(box->width(), 180);
    EXPECT_TRUE(box->isEditable());
    EXPECT_TRUE(box->lineEdit()->isReadOnly());
    EXPECT_TRUE(box->lineEdit()->alignment() & Qt::AlignRight);
    EXPECT_EQ(box->maxVisibleItems(), 9);
    EXPECT_EQ(box->view()->textElideMode(), Qt::ElideNone);
    int widest = 0;
    for (const TaxMode &mode : editor.window.tax_modes) {
        widest = std::max(widest, QFontMetrics(box->font()).horizontalAdvance(mode.label));
    }
    // The window must be on screen for the click to open a visible list.
    editor.window.show();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);  // the text opens the list too
    EXPECT_TRUE(box->view()->isVisible());
    // The width is the widest label plus 64, held between 560 and 900: a label of 400 gives 560,
    // one of 700 gives 764 and one of 1000 gives 900.
    EXPECT_EQ(box->view()->minimumWidth(), std::min(900, std::max(560, widest + 64)));
    EXPECT_GE(box->view()->width(), box->view()->minimumWidth());
    box->hidePopup();
    // Opening and closing the list without choosing leaves the selection alone.
    EXPECT_EQ(box->currentIndex(), 0);
}

// Every edit runs each calculation once: a handler that re-entered itself would show here.
TEST(Totals, EachEditCalculatesOnce) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.add_item_row();
    // position_calculated reports a calculated line, totals_calculated a calculation of the sums.
    // Counting both shows which edits reach which step.
    QSignalSpy positions(&window, &MainWindow::position_calculated);
    QSignalSpy totals(&window, &MainWindow::totals_calculated);
    struct Case {
        int column;
        const char *text;
        int position_runs;
    };
    // Only quantity, price and discount enter the line calculation. A typed line total counts 0
    // there because it is taken as it stands, yet every edit renews the totals once.
    const Case cases[] = {
        {COL_QUANTITY, "3", 1},           {COL_UNIT_PRICE, "12,5", 1}, {COL_DISCOUNT, "5 %", 1},
        {COL_DESCRIPTION, "Beratung", 0}, {COL_POSITION, "2a", 0},     {COL_LINE_TOTAL, "40,00", 0},
    };
    for (const Case &c : cases) {
        positions.clear();
        totals.clear();
        editor.edit_cell(1, c.column, QString::fromUtf8(c.text));
        EXPECT_EQ(positions.count(), c.position_runs) << c.column;
        EXPECT_EQ(totals.count(), 1) << c.column;
    }
    // The window rewrote "12,5" itself, and the counts above show that this did not set off a
    // second calculation.
    EXPECT_EQ(editor.cell(1, COL_UNIT_PRICE), QStringLiteral("12,50"));

    positions.clear();
    totals.clear();
    EditorWindow::type_into(window.net_edit, QStringLiteral("10"));
    EXPECT_EQ(totals.count(), 1);
    EXPECT_EQ(positions.count(), 0);
    // The flag must be down again after the edits, or the window would go on behaving as if rows
    // were being loaded.
    EXPECT_FALSE(window._loading_items);
}

}  // namespace
}  // namespace tarvello
