// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/store/archive_store.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <stdexcept>

namespace tarvello {

// Saves the form's invoice as an entry of the local archive, where each entry has a folder named
// by its id. A save confirms the invoice number, builds the entry, settles its folder, asks before
// replacing an entry file that changed since this window last saw it, copies the source file and
// writes the entry last. current_archive_id, _seen_archive_file and _copied_archive_folder are
// shared with the code that opens entries. They change here only once the entry is written, so a
// save that stops early leaves them as they were.
ArchiveEntry MainWindow::_invoice_archive_payload() const {
    ArchiveEntry entry;
    entry.id = current_archive_id.value_or(new_archive_id());
    entry.saved_at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    entry.invoice = _read_form();
    return entry;
}

void MainWindow::save_invoice_to_archive() {
    const QString failed_title = QStringLiteral("Speichern fehlgeschlagen");
    const QString failed_intro = QStringLiteral("Die Rechnung konnte nicht gespeichert werden.");
    if (!_confirm_unique_number(QStringLiteral("Trotzdem speichern"))) {
        return;
    }
    ArchiveEntry entry;
    QString folder;
    if (!_run_guarded(failed_title, failed_intro, [&] {
            entry = _invoice_archive_payload();
            folder = _archive_directory() + QLatin1Char('/') + *entry.id;
            // An entry opened from a copied folder got a new id, while its folder still bears the
            // old name. The rename brings the two together. If an earlier try renamed the folder
            // and failed later, the folder exists by now and the rename is skipped.
            if (_copied_archive_folder && _copied_archive_folder->id == *entry.id &&
                !QFileInfo::exists(folder) &&
                !QDir().rename(_copied_archive_folder->folder, folder)) {
                // QDir::rename reports failure only through its result, so it is turned into an
                // exception for _run_guarded to show.
                throw std::runtime_error(
                    QStringLiteral("Der Ordner „%1“ konnte nicht nach „%2“ umbenannt werden.")
                        .arg(io::shown_path(_copied_archive_folder->folder), io::shown_path(folder))
                        .toStdString());
            }
            // Has to follow the rename: were the folder made first, the exists check above would
            // skip the rename and leave the copy under its old name.
            ensure_folder(folder);
        })) {
        return;
    }
    if (!_may_replace_archive_file(folder + QLatin1Char('/') + ARCHIVE_ENTRY_FILE)) {
        return;
    }
    if (pdf_path && QFileInfo(*pdf_path).isFile()) {
        const QString suffix = QFileInfo(*pdf_path).suffix().toLower();
        // The copy gets a fixed name with the source's suffix in lower case: "Scan.PDF" ends in
        // ".pdf", and a file without a suffix gets no trailing dot.
        const QString copy = folder + QLatin1Char('/') + ARCHIVE_SOURCE_NAME +
                             (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        const bool copied = _run_guarded(
            QStringLiteral("Rechnung konnte nicht gespeichert werden"),
            QStringLiteral("Die Quelldatei konnte nicht ins Archiv kopiert werden."), [&] {
                // Saving an invoice reopened from the archive finds its copy already in place.
                if (QFileInfo(*pdf_path).canonicalFilePath() !=
                    QFileInfo(copy).canonicalFilePath()) {
                    copy_file_keeping_times(*pdf_path, copy);
                }
            });
        // Stopping here keeps the entry from naming a copy that was not made.
        if (!copied) {
            return;
        }
        entry.source_file = copy;
    }
    _run_guarded(failed_title, failed_intro, [&] {
        const QString file = folder + QLatin1Char('/') + ARCHIVE_ENTRY_FILE;
        // The write runs before the assignment, so if it throws, the hash remembered earlier
        // stays.
        _seen_archive_file = SeenArchiveFile{file, write_archive_entry(folder, entry)};
        _copied_archive_folder.reset();
        current_archive_id = entry.id;
        _mark_form_clean();
        refresh_archive();
        status->setText(QStringLiteral("Rechnung %1 im Rechnungsarchiv gespeichert.")
                            .arg(archive_display_name(entry.invoice)));
        dialogs->information(this, QStringLiteral("Rechnung gespeichert"),
                             QStringLiteral("Die Rechnungsdaten wurden lokal im Rechnungsarchiv "
                                            "gespeichert. Du kannst sie dort jederzeit wieder "
                                            "öffnen."));
    });
}

// Compares the file's present hash with the one remembered when this window opened or saved it.
// For a path it has not seen there is nothing to compare, so the save goes ahead without a
// question.
bool MainWindow::_may_replace_archive_file(const QString &file) {
    if (!_seen_archive_file || _seen_archive_file->file != file) {
        return true;
    }
    const std::optional<QByteArray> now = archive_file_hash(file);
    if (!now || *now == _seen_archive_file->hash) {
        return true;  // unchanged, or gone (removed from the list meanwhile)
    }
    if (dialogs->question(this, QStringLiteral("Rechnung wurde geändert"),
                          QStringLiteral("Die gespeicherte Rechnung wurde geändert, seit sie hier "
                                         "geöffnet oder gespeichert wurde, zum Beispiel in einem "
                                         "zweiten Quittora-Fenster.\n\nSoll die andere Fassung "
                                         "durch diese ersetzt werden?"),
                          QString(), QString(), false)) {
        return true;
    }
    status->setText(QStringLiteral("Rechnung nicht gespeichert: die Fassung im Archiv bleibt."));
    return false;
}

}  // namespace tarvello
