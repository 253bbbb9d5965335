// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/archive_entry.h"

#include <QCloseEvent>

namespace tarvello {

// The entry text without id and time: every field, row and choice the archive keeps.
QByteArray MainWindow::_form_fingerprint() const {
    ArchiveEntry entry;
    entry.id = QString();
    entry.invoice = _read_form();
    // Choosing a file that then cannot be read changes the source, not the user's work.
    entry.invoice.is_new_invoice = true;
    return archive_entry_json(entry);
}

void MainWindow::_mark_form_clean() { _clean_form = _form_fingerprint(); }

bool MainWindow::_form_changed() const {
    return _clean_form && *_clean_form != _form_fingerprint();
}

bool MainWindow::_confirm_unsaved_work() {
    if (!_form_changed()) {
        return true;
    }
    enum { Save, Discard, Cancel };
    const int answer = dialogs->choice(
        this, QStringLiteral("Ungespeicherte Änderungen"),
        QStringLiteral("Die Rechnung im Formular wurde geändert und noch nicht gespeichert.\n\n"
                       "Sollen die Änderungen im Rechnungsarchiv gespeichert werden?"),
        {QStringLiteral("Speichern"), QStringLiteral("Verwerfen"), QStringLiteral("Abbrechen")},
        Save);
    switch (answer) {
        case Save:
            save_invoice_to_archive();
            // A failed or declined save has told the user why; the form stays.
            return !_form_changed();
        case Discard:
            return true;
        default:
            return false;
    }
}

void MainWindow::start_new_invoice() {
    if (_confirm_unsaved_work()) {
        new_invoice();
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (_confirm_unsaved_work()) {
        _remember_window_geometry();
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace tarvello
