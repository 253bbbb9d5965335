// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qstring_printer.h"
#include "scripted_dialogs.h"
#include "tarvello/app/mainwindow.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace tarvello::testing {

// A main window whose dialogs are answered by a script the test fills in.
struct EditorWindow {
    ScriptedDialogs *dialogs = new ScriptedDialogs;
    MainWindow window{std::unique_ptr<Dialogs>(dialogs)};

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
    QStringList totals() const {
        return {window.net_edit->text(), window.vat_edit->text(), window.total_edit->text()};
    }
};

}  // namespace tarvello::testing
