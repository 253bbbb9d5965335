// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace tarvello {

// Fills the Rechnung menu and wires each entry to the window method that does the work. One local
// helper makes an action, gives it its shortcut and connects it, so every entry is set up alike.
// Entries call a MainWindow method directly, except uploading, which goes through its button.
void MainWindow::_build_invoice_menu() {
    QMenu *menu = menuBar()->addMenu(QStringLiteral("Rechnung"));
    const auto add = [this, menu](const QString &text, const QKeySequence &keys, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(keys);
        // Keys work on every tab, also while a field has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(QStringLiteral("Neue Rechnung"), QKeySequence::New, &MainWindow::start_new_invoice);
    // Clicking the button runs whatever is connected to it, and does nothing while the button is
    // disabled.
    add(QStringLiteral("Datei hochladen …"), QKeySequence::Open,
        [this] { upload_invoice_btn->click(); });
    add(QStringLiteral("Rechnung speichern"), QKeySequence::Save,
        &MainWindow::save_invoice_to_archive);
    menu->addSeparator();
    add(QStringLiteral("PDF-Vorschau"), QKeySequence(QStringLiteral("Ctrl+Shift+P")),
        &MainWindow::preview_invoice_pdf);
    add(QStringLiteral("Drucken …"), QKeySequence::Print, &MainWindow::print_invoice);
    menu->addSeparator();
    add(QStringLiteral("Angaben prüfen"), QKeySequence(), &MainWindow::validate_invoice_data);
    add(QStringLiteral("E-Rechnung erstellen"), QKeySequence(QStringLiteral("Ctrl+E")),
        &MainWindow::export_zugferd_command);
    add(QStringLiteral("Per E-Mail senden …"), QKeySequence(), &MainWindow::send_invoice_by_email);
    menu->addSeparator();
    add(QStringLiteral("Beenden"), QKeySequence(QStringLiteral("Ctrl+Q")), &MainWindow::close);
}

// Nothing here disables the menu action, so its shortcut can arrive while the export button is
// disabled; then the status line names the step to do first and nothing is exported.
void MainWindow::export_zugferd_command() {
    if (export_zugferd_btn->isEnabled()) {
        export_zugferd();
        return;
    }
    status->setText(QStringLiteral("E-Rechnung erstellen: Zuerst „Angaben prüfen“."));
}

}  // namespace tarvello
