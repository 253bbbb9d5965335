// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/app/rows_in_view.h"
#include "tarvello/app/wrapped_label.h"
#include "tarvello/io/shown_path.h"
#include "tarvello/store/archive_store.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace tarvello {

namespace {

// The role under which a row's first cell keeps the path of its entry file.
constexpr int kEntryFileRole = Qt::UserRole;

// Returns the button so that the caller can connect it. No parent is given here: the widget that
// the row's layout ends up on takes ownership.
QPushButton *add_button(QHBoxLayout *row, const QString &text) {
    auto *button = new QPushButton(text);
    button->setAccessibleName(text);
    row->addWidget(button);
    return button;
}

}  // namespace

// Makes the folder if needed on every call, so it can throw. Callers run it inside _run_guarded or
// catch the exception themselves.
QString MainWindow::_archive_directory() {
    const QString app_data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ensure_folder(app_data + QLatin1Char('/') + ARCHIVE_FOLDER_NAME);
}

// Builds the table and its buttons but reads no entries yet: the list is filled by refresh_archive
// when the page is first shown.
void MainWindow::_build_archive_tab(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(22, 18, 22, 18);
    auto *heading = new QLabel(QStringLiteral("Rechnungsarchiv"));
    heading->setObjectName(QStringLiteral("title"));
    layout->addWidget(heading);
    auto *note = new WrappedLabel(
        QStringLiteral("Hier gespeicherte Rechnungen bleiben lokal auf diesem Rechner. Du kannst "
                       "sie später öffnen, weiterbearbeiten oder entfernen."));
    layout->addWidget(note);

    archive_table = new QTableWidget(0, 4);
    // The order of the headings must match the order of the texts from archive_list_texts, which
    // refresh_archive puts into the columns by index.
    archive_table->setHorizontalHeaderLabels(
        {QStringLiteral("Rechnungsnummer"), QStringLiteral("Rechnungsdatum"),
         QStringLiteral("Rechnungsempfänger"), QStringLiteral("Bruttobetrag")});
    archive_table->setAccessibleName(QStringLiteral("Gespeicherte Rechnungen"));
    // The recipient column takes whatever width the other three leave.
    archive_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // Measuring thousands of entries on every refresh and every change of look is slow.
    fit_to_rows_in_view(archive_table, {0, 1, 3}, false);
    archive_table->verticalHeader()->setVisible(false);
    archive_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one row at most selected, _selected_archive_file can take the row of the first selected
    // item as the user's choice.
    archive_table->setSelectionMode(QAbstractItemView::SingleSelection);
    archive_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // refresh_archive fills the table cell by cell and addresses rows by index. With sorting on, a
    // row could move as soon as its first cell is set, and the remaining cells would land in
    // another row.
    archive_table->setSortingEnabled(false);
    // The signal's row and column are not needed, as the double click has already selected the
    // row.
    connect(archive_table, &QTableWidget::cellDoubleClicked, this,
            [this] { open_selected_archive_invoice(); });
    layout->addWidget(archive_table, 1);

    // Two rows in reading order: the five labels do not fit side by side in the
    // 900-pixel window, and squeezed into one row each would lose its ends.
    auto *entry_buttons = new QHBoxLayout;
    connect(add_button(entry_buttons, QStringLiteral("Rechnung öffnen")), &QPushButton::clicked,
            this, &MainWindow::open_selected_archive_invoice);
    connect(add_button(entry_buttons, QStringLiteral("Rechnung entfernen")), &QPushButton::clicked,
            this, &MainWindow::delete_selected_archive_invoice);
    entry_buttons->addStretch();
    auto *data_buttons = new QHBoxLayout;
    data_buttons->addStretch();
    connect(add_button(data_buttons, QStringLiteral("Datensicherung erstellen …")),
            &QPushButton::clicked, this, &MainWindow::create_data_backup);
    connect(add_button(data_buttons, QStringLiteral("Datensicherung wiederherstellen …")),
            &QPushButton::clicked, this, &MainWindow::restore_data_backup);
    connect(add_button(data_buttons, QStringLiteral("Neue Rechnung erstellen")),
            &QPushButton::clicked, this, &MainWindow::start_new_invoice);
    layout->addLayout(entry_buttons);
    layout->addLayout(data_buttons);

    _fill_when_first_shown(page, [this] { refresh_archive(); });
}

// Reads the whole listing anew and replaces all rows, so it can be called after any change to the
// archive. When the listing fails, the list stays empty and the table is cleared.
void MainWindow::refresh_archive() {
    // Until _build_archive_tab has made the table there is nothing to fill.
    if (!archive_table) {
        return;
    }
    std::vector<ListedEntry> listed;
    try {
        listed = read_archive_listing(_archive_directory());
    } catch (const std::exception &) {
        // A folder that cannot be made holds no entries to list.
    }
    // Painting is held back while the rows are replaced. Every path from here must reach the call
    // that turns it on again.
    archive_table->setUpdatesEnabled(false);
    archive_table->clearContents();
    archive_table->setRowCount(static_cast<int>(listed.size()));
    for (int row = 0; row < archive_table->rowCount(); ++row) {
        const QStringList texts = archive_list_texts(listed[row].entry);
        for (int column = 0; column < texts.size(); ++column) {
            archive_table->setItem(row, column, new QTableWidgetItem(texts[column]));
        }
        // The path goes on the first cell, so this has to wait until the loop has created that
        // cell. _selected_archive_file reads it back from there.
        archive_table->item(row, 0)->setData(kEntryFileRole, listed[row].file);
    }
    // The column widths depend on the new texts, so they are fitted after the filling.
    refit_rows_in_view(archive_table);
    archive_table->setUpdatesEnabled(true);
}

// Finds the row through any selected cell, then reads the path from that row's first cell, the
// only one that carries it. The path dates from the last refresh, so the file may have gone since.
// Needs the table to be built.
std::optional<QString> MainWindow::_selected_archive_file() const {
    const QList<QTableWidgetItem *> selected = archive_table->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    const QTableWidgetItem *first = archive_table->item(selected.first()->row(), 0);
    return first ? std::optional(first->data(kEntryFileRole).toString()) : std::nullopt;
}

// Loads the selected entry into the form and sets the archive state that the next save relies on:
// the id, the copied folder if there is one, and the hash of the file.
void MainWindow::open_selected_archive_invoice() {
    const std::optional<QString> file = _selected_archive_file();
    // The selection is checked first, so nobody is asked about unsaved work when there is nothing
    // to open.
    if (!file || !_confirm_unsaved_work()) {
        return;
    }
    _run_guarded(QStringLiteral("Rechnung konnte nicht geöffnet werden"),
                 QStringLiteral("Die gespeicherte Rechnung konnte nicht geladen werden."), [&] {
                     // Loading comes before any change to the form, so an entry that cannot be
                     // read leaves the current invoice in place.
                     const ArchiveEntry entry = load_archive_entry(*file);
                     InvoiceFields invoice = entry.invoice;
                     // The path stored with the invoice fields is dropped. Only the entry's
                     // archived source file counts, and only while it still exists.
                     invoice.pdf_path.reset();
                     if (!entry.source_file.isEmpty() && QFileInfo(entry.source_file).isFile()) {
                         invoice.pdf_path = entry.source_file;
                     }
                     // An entry that does not state the flag is judged by its source: without a
                     // source file it counts as a new invoice, with one it does not.
                     invoice.is_new_invoice = entry.is_new_invoice.value_or(!invoice.pdf_path);
                     _write_form(invoice);
                     // The id names the folder a later save writes to. A folder it does not
                     // name is a copy (or a stray name): saving it makes an entry of its own.
                     const QFileInfo folder(QFileInfo(*file).absolutePath());
                     // Cleared first, so that a copy opened earlier cannot have its folder renamed
                     // by a save of this entry.
                     _copied_archive_folder.reset();
                     current_archive_id = entry.id;
                     // For example, a folder "A-copy" whose entry says id "A" gets a fresh id, and
                     // the next save renames "A-copy" to that id while the entry in "A" stays
                     // untouched. An entry without an id is not treated as a copy:
                     // current_archive_id stays empty and the next save makes a new one.
                     if (entry.id && *entry.id != folder.fileName()) {
                         current_archive_id = new_archive_id();
                         _copied_archive_folder =
                             CopiedArchiveFolder{*current_archive_id, folder.absoluteFilePath()};
                     }
                     // Lets _may_replace_archive_file notice when the entry is changed elsewhere
                     // before the next save. For a copy that save goes to a different path, so
                     // this hash is not compared then.
                     if (const std::optional<QByteArray> hash = archive_file_hash(*file)) {
                         _seen_archive_file = SeenArchiveFile{*file, *hash};
                     }
                     file_label->setText(pdf_path ? QFileInfo(*pdf_path).fileName()
                                                  : QStringLiteral("Gespeicherte Rechnung – eigene "
                                                                   "PDF-Erstellung"));
                     export_zugferd_btn->setEnabled(false);
                     _update_totals_from_items();
                     main_tabs->setCurrentIndex(0);
                     status->setText(
                         QStringLiteral("Gespeicherte Rechnung geöffnet. Bitte Angaben prüfen, "
                                        "bevor du eine E-Rechnung erstellst."));
                     // Comes last, so that the values filled in above do not count as unsaved
                     // work.
                     _mark_form_clean();
                 });
}

// Deletes the entry with its whole folder after a question. The form and current_archive_id are
// left alone: an invoice of this id that is open stays open, and saving it makes the folder again.
void MainWindow::delete_selected_archive_invoice() {
    const std::optional<QString> file = _selected_archive_file();
    if (!file) {
        return;
    }
    if (!dialogs->question(this, QStringLiteral("Rechnung entfernen"),
                           QStringLiteral("Diese Rechnung einschließlich archivierter Quelldatei "
                                          "wirklich entfernen?"),
                           QString(), QString(), false)) {
        return;
    }
    try {
        // The folder that holds the entry file is the entry, so the archived source file goes with
        // it.
        const QString folder = QFileInfo(*file).absolutePath();
        // removeRecursively goes on past files it cannot delete and returns false at the end, so
        // part of the folder may be gone when this throws.
        if (!QDir(folder).removeRecursively()) {
            throw std::runtime_error(
                QStringLiteral("Der Ordner „%1“ konnte nicht vollständig entfernt werden.")
                    .arg(io::shown_path(folder))
                    .toStdString());
        }
        refresh_archive();
        status->setText(QStringLiteral("Rechnung aus dem Archiv entfernt."));
    } catch (const std::exception &failure) {
        dialogs->critical(this, QStringLiteral("Entfernen fehlgeschlagen"),
                          QString::fromUtf8(failure.what()));
    }
}

}  // namespace tarvello
