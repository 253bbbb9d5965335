// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qstring_printer.h"
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace tarvello::testing {

// A main window whose dialogs are answered by a script the test fills in, with
// every tab built (the window builds a tab when it is first shown).
struct EditorWindow {
    ScriptedDialogs *dialogs = new ScriptedDialogs;
    MainWindow window{std::unique_ptr<Dialogs>(dialogs)};
    EditorWindow() { window.build_all_tabs(); }

    // A cell edit as the table's editor commits it.
    void edit_cell(int row, int column, const QString &text) {
        QTableWidgetItem *item = window.items_table->item(row, column);
        if (item) {
            item->setText(text);
        } else {
            window.items_table->setItem(row, column, new QTableWidgetItem(text));
        }
    }
    // Typing into an amount field and pressing Return.
    static void type_into(QLineEdit *field, const QString &text) {
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    QString cell(int row, int column) const { return window._table_cell_text(row, column); }
    // The drop-down list a cell's editor offers, as the delegate makes it for the cell.
    std::unique_ptr<QComboBox> choice_editor(int row, int column) const {
        QTableWidget *table = window.items_table;
        const QModelIndex index = table->model()->index(row, column);
        QAbstractItemDelegate *delegate = table->itemDelegateForIndex(index);
        std::unique_ptr<QComboBox> box(qobject_cast<QComboBox *>(
            delegate->createEditor(table->viewport(), QStyleOptionViewItem(), index)));
        if (box) {
            delegate->setEditorData(box.get(), index);
        }
        return box;
    }
    // The entries of that list.
    QStringList choices(int row, int column) const {
        QStringList entries;
        const std::unique_ptr<QComboBox> box = choice_editor(row, column);
        for (int entry = 0; box && entry < box->count(); ++entry) {
            entries << box->itemText(entry);
        }
        return entries;
    }
    // Picking `entry` in that list, committed as the editor commits it.
    void choose(int row, int column, const QString &entry) {
        const std::unique_ptr<QComboBox> box = choice_editor(row, column);
        ASSERT_TRUE(box) << "no drop-down list in column " << column;
        box->setCurrentIndex(box->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive));
        ASSERT_GE(box->currentIndex(), 0) << entry.toStdString();
        QTableWidget *table = window.items_table;
        table->itemDelegateForColumn(column)->setModelData(box.get(), table->model(),
                                                           table->model()->index(row, column));
    }
    QStringList totals() const {
        return {window.net_edit->text(), window.vat_edit->text(), window.total_edit->text()};
    }
};

}  // namespace tarvello::testing
