// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/archive_store.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

namespace tarvello {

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
    ArchiveEntry entry;
    QString folder;
    if (!_run_guarded(failed_title, failed_intro, [&] {
            entry = _invoice_archive_payload();
            folder = ensure_folder(_archive_directory() + QLatin1Char('/') + *entry.id);
        })) {
        return;
    }
    if (pdf_path && QFileInfo(*pdf_path).isFile()) {
        const QString suffix = QFileInfo(*pdf_path).suffix().toLower();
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
        if (!copied) {
            return;
        }
        entry.source_file = copy;
    }
    _run_guarded(failed_title, failed_intro, [&] {
        write_archive_entry(folder, entry);
        current_archive_id = entry.id;
        refresh_archive();
        status->setText(QStringLiteral("Rechnung %1 im Rechnungsarchiv gespeichert.")
                            .arg(archive_display_name(entry.invoice)));
        dialogs->information(this, QStringLiteral("Rechnung gespeichert"),
                             QStringLiteral("Die Rechnungsdaten wurden lokal im Rechnungsarchiv "
                                            "gespeichert. Du kannst sie dort jederzeit wieder "
                                            "öffnen."));
    });
}

}  // namespace tarvello
