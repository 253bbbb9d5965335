// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor_window.h"
#include "tarvello/app/line_items.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvello {
namespace {

using testing::EditorWindow;

// Drives the line item table of a main window through EditorWindow and compares cells, totals,
// dialog texts and the status line. A fresh editor starts with one position, so tests add rows
// before they touch a higher index. Dialogs are scripted: an answer is queued before the call that
// opens the dialog, and dialogs->last() then tells what was asked. Rows are marked by index with
// select_rows, while position_labels reads the position column from top to bottom and so shows
// which rows have survived a removal.
QStringList position_labels(const EditorWindow &editor) {
    QStringList labels;
    for (int row = 0; row < editor.window.items_table->rowCount(); ++row) {
        labels << editor.cell(row, COL_POSITION);
    }
    return labels;
}

// Replaces the current selection with the given rows, which need not be adjacent: {0, 2} leaves
// row 1 unmarked. The clearing comes first because each select call below only adds to what is
// already marked.
void select_rows(MainWindow &window, std::initializer_list<int> rows) {
    window.items_table->clearSelection();
    for (int row : rows) {
        // The index names just the first cell; the Rows flag widens it to the whole row.
        window.items_table->selectionModel()->select(
            window.items_table->model()->index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

TEST(ItemTable, ColumnsAndEditing) {
    EditorWindow editor;
    QTableWidget *table = editor.window.items_table;
    QStringList headers;
    // Walks the header in the order seen on screen and maps each place back to its logical column,
    // because the two orders differ for the last two columns.
    for (int visual = 0; visual < table->columnCount(); ++visual) {
        headers
            << table->horizontalHeaderItem(table->horizontalHeader()->logicalIndex(visual))->text();
    }
    EXPECT_EQ(headers, (QStringList{"Pos.", "Menge", "Einheit", "Beschreibung", "Einzelpreis",
                                    "Rabatt", "USt.", "Gesamt"}));
    EXPECT_EQ(table->horizontalHeader()->sectionSize(COL_UNIT), 125);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(COL_DESCRIPTION), QHeaderView::Stretch);
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 34);
    EXPECT_TRUE(table->verticalHeader()->isHidden());
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::DoubleClicked |
                                         QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::SelectedClicked);

    // The default position, with its editor open on the description.
    ASSERT_EQ(table->rowCount(), 1);
    // Logical column 6 is the line total although it is shown last. The tax rate is read through
    // its own constant and appears on screen before the total.
    EXPECT_EQ((QStringList{editor.cell(0, 0), editor.cell(0, 1), editor.cell(0, 2),
                           editor.cell(0, 3), editor.cell(0, 4), editor.cell(0, 5),
                           editor.cell(0, 6), editor.cell(0, COL_TAX_MODE)}),
              (QStringList{"1", "1", "Stück", "", "0,00", "0 %", "0,00", "19 %"}));
    EXPECT_EQ(table->currentColumn(), COL_DESCRIPTION);
    // indexWidget is non-null only while a widget sits on that cell, so it serves here as the test
    // for an open editor.
    EXPECT_NE(table->indexWidget(table->model()->index(0, COL_DESCRIPTION)), nullptr);
    // No row holds a widget of its own: the lists exist while a cell is edited.
    EXPECT_EQ(table->indexWidget(table->model()->index(0, COL_UNIT)), nullptr);
    // The 15 choices include the closing entry that asks for a unit of one's own, which leaves 14
    // real units.
    const QStringList units = editor.choices(0, COL_UNIT);
    EXPECT_EQ(units, item_units());
    EXPECT_EQ(units.size(), 15);
    EXPECT_EQ(units.last(), QStringLiteral("Eigene Einheit …"));
    // This text comes from opening the window, so it has to be checked before add_item_row
    // replaces it.
    EXPECT_EQ(editor.window.status->text(),
              QStringLiteral("Neue Rechnung angelegt. Firmendaten wurden übernommen; bitte "
                             "Empfänger, Rechnungsdaten und Positionen ergänzen."));
    editor.window.add_item_row();
    EXPECT_EQ(editor.window.status->text(),
              QStringLiteral("Neue Position hinzugefügt. Bitte alle Angaben prüfen."));
}

// Removing a row leaves a gap in the labels, and a new row is labelled with the new row count: 1
// and 3 remain, the added row is the third, so it is labelled 3 as well. Labels can therefore
// repeat and do not identify a row.
TEST(ItemTable, LabelsAreNeverRenumbered) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.add_item_row();
    window.add_item_row();
    ASSERT_EQ(position_labels(editor), (QStringList{"1", "2", "3"}));
    // Index 1 is the row labelled 2.
    select_rows(window, {1});
    editor.dialogs->answer_question(true);
    window.remove_item_rows();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Positionen entfernen"));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Sollen 1 markierte Position(en) wirklich entfernt werden?"));
    EXPECT_EQ(window.status->text(),
              QStringLiteral("1 Position(en) entfernt. Summen wurden aktualisiert."));
    window.add_item_row();
    EXPECT_EQ(position_labels(editor), (QStringList{"1", "3", "3"}));
}

TEST(ItemTable, RemovalAsksAndHonoursTheAnswer) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.add_item_row();
    window.add_item_row();
    editor.edit_cell(0, COL_UNIT_PRICE, QStringLiteral("10"));
    editor.edit_cell(2, COL_UNIT_PRICE, QStringLiteral("5"));
    // 10 + 0 + 5 gives 15,00 net, 19 % of that is 2,85, and together they make 17,85. The middle
    // row keeps its price of zero.
    ASSERT_EQ(editor.totals(), (QStringList{"15,00", "2,85", "17,85"}));

    // With nothing marked the user gets a notice instead of a question, so an information box is
    // announced here and not an answer.
    window.items_table->clearSelection();
    editor.dialogs->expect_information();
    window.remove_item_rows();
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Keine Position ausgewählt"));
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Bitte markiere zuerst eine oder mehrere Positionen."));
    EXPECT_EQ(window.items_table->rowCount(), 3);

    // A refusal must leave both the rows and the totals as they were.
    select_rows(window, {0, 2});
    editor.dialogs->answer_question(false);
    window.remove_item_rows();
    EXPECT_EQ(editor.dialogs->last().text,
              QStringLiteral("Sollen 2 markierte Position(en) wirklich entfernt werden?"));
    EXPECT_EQ(window.items_table->rowCount(), 3);
    EXPECT_EQ(editor.totals(), (QStringList{"15,00", "2,85", "17,85"}));

    // The rows are not marked again: the selection made before the refusal still holds.
    editor.dialogs->answer_question(true);
    window.remove_item_rows();
    // Once row 0 is gone, the old row 2 stands at index 1. The surviving label 2 proves that the
    // marked rows went and not the one that moved into their place.
    EXPECT_EQ(position_labels(editor), (QStringList{"2"}));
    EXPECT_EQ(editor.totals(), (QStringList{"0,00", "0,00", "0,00"}));
    EXPECT_EQ(window.status->text(),
              QStringLiteral("2 Position(en) entfernt. Summen wurden aktualisiert."));
}

// When no line total can be read, is_new_invoice decides what becomes of the net amount. After the
// last row is removed, a new invoice falls back to 0,00, while an imported one keeps the 250,00 it
// was given.
TEST(ItemTable, NewAndImportedInvoicesDifferWithoutReadableLineTotals) {
    struct Case {
        bool is_new;
        const char *net_after_removal;
    };
    for (const Case c : {Case{true, "0,00"}, Case{false, "250,00"}}) {
        // Each case gets its own editor, so neither the flag nor the typed amount carries over.
        EditorWindow editor;
        MainWindow &window = editor.window;
        window.is_new_invoice = c.is_new;
        EditorWindow::type_into(window.net_edit, QStringLiteral("250"));
        select_rows(window, {0});
        editor.dialogs->answer_question(true);
        window.remove_item_rows();
        EXPECT_EQ(window.items_table->rowCount(), 0);
        EXPECT_EQ(window.net_edit->text(), QString::fromLatin1(c.net_after_removal)) << c.is_new;
    }

    // An imported invoice whose line totals are all unreadable: a new row's 0,00 takes over.
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.is_new_invoice = false;
    // Text that is not an amount makes this line total unreadable. It is set before the net amount
    // is typed, so that the following description edit finds no line sum to put in place of
    // 250,00.
    editor.edit_cell(0, COL_LINE_TOTAL, QStringLiteral("siehe Anlage"));
    EditorWindow::type_into(window.net_edit, QStringLiteral("250"));
    editor.edit_cell(0, COL_DESCRIPTION, QStringLiteral("Wartung"));
    ASSERT_EQ(window.net_edit->text(), QStringLiteral("250,00"));
    // The added row brings a readable 0,00, so there is a line sum again and it replaces the
    // 250,00.
    window.add_item_row();
    EXPECT_EQ(editor.totals(), (QStringList{"0,00", "0,00", "0,00"}));

    // With a readable line total any cell edit carries the line sum into the net amount.
    editor.edit_cell(1, COL_LINE_TOTAL, QStringLiteral("80,00"));
    // The typed 99 does not last: the next edit, even of a description in the other row, sums the
    // readable line totals. Row 0 is skipped and row 1 gives 80,00, with 15,20 tax and 95,20 in
    // all.
    EditorWindow::type_into(window.net_edit, QStringLiteral("99"));
    editor.edit_cell(0, COL_DESCRIPTION, QStringLiteral("Wartung, Juni"));
    EXPECT_EQ(editor.totals(), (QStringList{"80,00", "15,20", "95,20"}));
}

// Rebuilds by hand the state of an invoice without recognised positions: one row whose single text
// cell spans the whole table. The first real position must take its place instead of being added
// below it.
TEST(ItemTable, PlaceholderRowGivesWayToPositionOne) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.items_table->setRowCount(0);
    // Setting an item makes the table emit itemChanged, so the row is built while the window is
    // marked as loading. The flag is cleared again before add_item_row runs as a normal user
    // action.
    window._loading_items = true;
    window.items_table->insertRow(0);
    window.items_table->setItem(0, COL_POSITION, new QTableWidgetItem(NO_ITEMS_PLACEHOLDER));
    window.items_table->setSpan(0, 0, 1, ITEM_COLUMN_COUNT);
    window._loading_items = false;
    window.add_item_row();
    EXPECT_EQ(position_labels(editor), (QStringList{"1"}));
    // A span left over from the placeholder would make the position cell cover the rest of the new
    // row.
    EXPECT_EQ(window.items_table->columnSpan(0, 0), 1);
    window.add_item_row();
    EXPECT_EQ(position_labels(editor), (QStringList{"1", "2"}));
}

TEST(ItemTable, UnitPriceIsRewrittenInMoneyForm) {
    // Without a comma the point is the decimal sign, so 1.000 is one; with a comma it groups
    // thousands. Two decimals are the minimum, and the three of 0,125 are kept, but 0,12345 is
    // rounded to 0,12. Text that is no number stays as typed.
    const std::pair<const char *, const char *> cases[] = {
        {"1.000", "1,00"},  {"1.000,00", "1.000,00"}, {"12,5", "12,50"},
        {"0,125", "0,125"}, {"0,12345", "0,12"},      {"auf Anfrage", "auf Anfrage"},
    };
    EditorWindow editor;
    for (const auto &[typed, shown] : cases) {
        editor.edit_cell(0, COL_UNIT_PRICE, QString::fromUtf8(typed));
        EXPECT_EQ(editor.cell(0, COL_UNIT_PRICE), QString::fromUtf8(shown)) << typed;
    }
}

// Each row has its own list of units. A unit that the standard list lacks is put first in that
// row's list, and the first entry is also what the row falls back to when the prompt for an own
// unit yields nothing.
TEST(ItemTable, UnitsFromOutsideAndOwnUnits) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    window.add_item_row();
    window._set_unit_combo(0, QStringLiteral("Std."));
    EXPECT_EQ(editor.choices(0, COL_UNIT).value(0), QStringLiteral("Std."));
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Std."));
    // An empty unit gives the first standard entry.
    window._set_unit_combo(1, QString());
    EXPECT_EQ(editor.cell(1, COL_UNIT), QStringLiteral("Stück"));
    // A unit wider than its column is read whole in its tooltip.
    window._set_unit_combo(1, QStringLiteral("Quadratmeter Wohnfläche"));
    EXPECT_EQ(window.items_table->item(1, COL_UNIT)->data(Qt::ToolTipRole).toString(),
              QStringLiteral("Quadratmeter Wohnfläche"));
    window._set_unit_combo(1, QStringLiteral("stunde"));  // case counts
    // 15 standard entries plus stunde, which does not match the listed Stunde. The earlier
    // Quadratmeter Wohnfläche is no longer offered, or there would be 17.
    EXPECT_EQ(editor.choices(1, COL_UNIT).size(), 16);

    window._set_unit_combo(1, QStringLiteral("Tag"));
    // The blanks around the answer are trimmed before it becomes a unit.
    editor.dialogs->answer_text(QStringLiteral("  Paket "));
    editor.choose(1, COL_UNIT, OWN_UNIT_ENTRY);
    EXPECT_EQ(editor.dialogs->last().title, QStringLiteral("Eigene Einheit"));
    EXPECT_EQ(editor.dialogs->last().text, QStringLiteral("Bezeichnung der Einheit:"));
    EXPECT_EQ(editor.cell(1, COL_UNIT), QStringLiteral("Paket"));
    EXPECT_EQ(editor.choices(1, COL_UNIT).value(0), QStringLiteral("Paket"));
    // An own unit stays with the row it was entered for.
    EXPECT_FALSE(editor.choices(0, COL_UNIT).contains(QStringLiteral("Paket")));

    // Cancelled or blank: the row's first entry, which is the unit inserted first.
    editor.dialogs->answer_text(std::nullopt);
    editor.choose(1, COL_UNIT, OWN_UNIT_ENTRY);
    EXPECT_EQ(editor.cell(1, COL_UNIT), QStringLiteral("Paket"));
    editor.dialogs->answer_text(QStringLiteral("   "));
    editor.choose(0, COL_UNIT, OWN_UNIT_ENTRY);
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Std."));
    // Called without a unit, this resets the row to the standard list, so the cancelled prompt now
    // falls back to Stück and no longer to Std.
    window._set_unit_combo(0);
    editor.dialogs->answer_text(std::nullopt);
    editor.choose(0, COL_UNIT, OWN_UNIT_ENTRY);
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Stück"));

    // A row's units move with it when rows above it are removed.
    select_rows(window, {0});
    editor.dialogs->answer_question(true);
    window.remove_item_rows();
    EXPECT_EQ(editor.choices(0, COL_UNIT).value(0), QStringLiteral("Paket"));
    // Choosing by the new index must reach the moved row, prompt included.
    editor.dialogs->answer_text(QStringLiteral("Rolle"));
    editor.choose(0, COL_UNIT, OWN_UNIT_ENTRY);
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Rolle"));
    EXPECT_TRUE(editor.dialogs->all_answered());
}

// The names of everything an assistive tool reaches from the window down.
QStringList accessible_names(QAccessibleInterface *node, int depth = 0) {
    QStringList names;
    if (node == nullptr || depth > 40) {
        return names;
    }
    names << node->text(QAccessible::Name);
    for (int child = 0; child < node->childCount(); ++child) {
        names << accessible_names(node->child(child), depth + 1);
    }
    return names;
}

TEST(ItemTable, EveryCellIsNamedForScreenReadersByColumnRowAndValue) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    // Adding two rows and removing the first leaves the labels 2 and 3 in rows 0 and 1. The names
    // expected below say Position 1 and 2, so they come from the place in the table and not from
    // the label.
    window.add_item_row();
    window.add_item_row();
    select_rows(window, {0});
    editor.dialogs->answer_question(true);
    window.remove_item_rows();
    window._set_unit_combo(1, QStringLiteral("Std."));
    editor.choose(1, COL_TAX_MODE, QStringLiteral("7 %"));
    // A row with a single text cell and no unit choice, as used when no positions were recognised.
    // The table row has to exist before _write_item_row fills it.
    InvoiceRow placeholder;
    placeholder.cells = QStringList{NO_ITEMS_PLACEHOLDER};
    placeholder.has_unit_choice = false;
    window.items_table->insertRow(2);
    window._write_item_row(2, placeholder);

    // Named by the rows they stand in now; the row without a unit choice has no unit name.
    window.show();
    const QStringList names = accessible_names(QAccessible::queryAccessibleInterface(&window));
    for (const char *name :
         {"Einheit, Position 1: Stück", "Einheit, Position 2: Std.", "Menge, Position 2: 1",
          "USt., Position 1: 19 % Umsatzsteuer", "USt., Position 2: 7 % Umsatzsteuer",
          "Pos., Position 3: Keine Positionen sicher erkannt"}) {
        // Exactly one match is required, which catches a name given twice as well as one left out.
        EXPECT_EQ(names.count(QString::fromUtf8(name)), 1) << name;
    }
    EXPECT_FALSE(names.join(QLatin1Char('|')).contains(QStringLiteral("Einheit, Position 3")));
    EXPECT_EQ(editor.cell(2, COL_UNIT), QString());
    // The opened list carries the same name as its cell, so entering it does not change what is
    // announced.
    EXPECT_EQ(editor.choice_editor(0, COL_UNIT)->accessibleName(),
              QStringLiteral("Einheit, Position 1: Stück"));
    const QTableWidgetItem *rate = window.items_table->item(1, COL_TAX_MODE);
    EXPECT_EQ(rate->text(), QStringLiteral("7 %"));
    EXPECT_EQ(rate->toolTip(), QStringLiteral("7 % Umsatzsteuer"));
}

TEST(ItemTable, UnitAndRateListsAreReachedByKeyboard) {
    EditorWindow editor;
    MainWindow &window = editor.window;
    QTableWidget *table = window.items_table;
    window.add_item_row();
    window.show();
    table->setFocus();
    table->setCurrentCell(1, COL_QUANTITY);
    // The spy starts after the row is added, so only recalculations caused by the key presses
    // count.
    QSignalSpy totals(&window, &MainWindow::totals_calculated);
    // Gives the open list in row 1, or null while that cell is not being edited. It is looked up
    // anew each time because closing the editor takes the widget away.
    const auto list_of = [table](int column) {
        return qobject_cast<QComboBox *>(table->indexWidget(table->model()->index(1, column)));
    };

    // Tab passes the unit cell without opening its list; F2 opens it.
    QTest::keyClick(table, Qt::Key_Tab);
    ASSERT_EQ(table->currentColumn(), COL_UNIT);
    EXPECT_EQ(list_of(COL_UNIT), nullptr);
    QTest::keyClick(table, Qt::Key_F2);
    QComboBox *box = list_of(COL_UNIT);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(window.focusWidget(), box);
    EXPECT_TRUE(box->view()->isVisible());
    // With the popup closed the keys go to the box itself. Down then moves from Stück to Stunde,
    // and Tab takes the value over and leaves the cell.
    box->hidePopup();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_EQ(editor.cell(1, COL_UNIT), QStringLiteral("Stunde"));
    EXPECT_EQ(editor.cell(0, COL_UNIT), QStringLiteral("Stück"));

    // Out of the list: Tab to the description, Shift+Tab to the quantity, Escape to the unit.
    const std::pair<Qt::Key, int> ways_out[] = {{Qt::Key_Tab, COL_DESCRIPTION},
                                                {Qt::Key_Backtab, COL_QUANTITY},
                                                {Qt::Key_Escape, COL_UNIT}};
    // Each way out starts again from the unit cell and must close the list, return the focus to
    // the table and stay in row 1. Escape alone also keeps the column.
    for (const auto &[key, column] : ways_out) {
        table->setCurrentCell(1, COL_UNIT);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_F2);
        ASSERT_NE(list_of(COL_UNIT), nullptr) << key;
        list_of(COL_UNIT)->hidePopup();
        QTest::keyClick(list_of(COL_UNIT), key);
        EXPECT_EQ(window.focusWidget(), table) << key;
        EXPECT_EQ(table->currentRow(), 1) << key;
        EXPECT_EQ(table->currentColumn(), column) << key;
        EXPECT_EQ(list_of(COL_UNIT), nullptr) << key;
    }
    EXPECT_EQ(editor.cell(1, COL_UNIT), QStringLiteral("Stunde"));
    EXPECT_EQ(totals.count(), 0);  // a unit changes no amount

    // The rate stands between discount and line total; its list works the same way.
    table->setCurrentCell(1, COL_DISCOUNT);
    // Tab follows the order on screen, so it goes from the discount to the rate and from there to
    // the line total.
    QTest::keyClick(table, Qt::Key_Tab);
    ASSERT_EQ(table->currentColumn(), COL_TAX_MODE);
    QTest::keyClick(table, Qt::Key_F2);
    ASSERT_NE(list_of(COL_TAX_MODE), nullptr);
    list_of(COL_TAX_MODE)->hidePopup();
    QTest::keyClick(list_of(COL_TAX_MODE), Qt::Key_Down);
    QTest::keyClick(list_of(COL_TAX_MODE), Qt::Key_Tab);
    EXPECT_EQ(editor.cell(1, COL_TAX_MODE), QStringLiteral("7 %"));
    EXPECT_EQ(table->currentColumn(), COL_LINE_TOTAL);
}

}  // namespace
}  // namespace tarvello
