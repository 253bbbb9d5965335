// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvello {

// The folder of saved invoices below the application data directory.
inline const QString ARCHIVE_FOLDER_NAME = QStringLiteral("Rechnungsarchiv");
// The file of each entry, inside the entry's folder.
inline const QString ARCHIVE_ENTRY_FILE = QStringLiteral("rechnung.json");
// The start of the name of an entry's copy of the invoice's source file.
inline const QString ARCHIVE_SOURCE_NAME = QStringLiteral("Quelldatei");

// One saved invoice as its entry file holds it.
struct ArchiveEntry {
    // The folder name; absent only when read from a file that lacks it.
    std::optional<QString> id;
    // Local time of saving, 2024-03-05T14:07:09.
    QString saved_at;
    // The form as it was saved. The invoice date as the form takes it
    // (dd.MM.yyyy), empty when the stored text is no yyyy-MM-dd date. The
    // choices as stored (0, 0 and 1 when missing), not yet fitted to the boxes.
    InvoiceFields invoice;
    // The stored invoice date text as it stands.
    QString stored_invoice_date;
    // As stored; absent when the file has none.
    std::optional<bool> is_new_invoice;
    // The source copy's full path, or empty.
    QString source_file;
};

// A new identifier: a random UUID as 32 lower-case hexadecimal digits.
QString new_archive_id();

// The entry file's text: two-blank indentation, keys in their fixed order,
// non-ASCII as itself. `entry.id` must be set; `is_new_invoice` is written as
// "created in the program"; a row with its own tax mode stores it, and so does
// a credit note or correction its kind ("invoice_type_index").
QByteArray archive_entry_json(const ArchiveEntry &entry);

// Reads an entry file. Missing members read as empty; an item may also be a
// bare array of cell texts, and one without a valid "tax_mode_index" is taxed
// as the invoice. Throws std::runtime_error when the text is no JSON object.
ArchiveEntry read_archive_entry(const QByteArray &json);

// The four texts of the entry's row in the archive list.
QStringList archive_list_texts(const ArchiveEntry &entry);

// The name the status line gives a saved invoice: the number, else the
// recipient on one line, else "Entwurf".
QString archive_display_name(const InvoiceFields &invoice);

}  // namespace tarvello
