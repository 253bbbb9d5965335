// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Invoice numbers: the proposal for a new invoice and the question before a number is used twice.
#include "tarvello/core/invoice_numbers.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/archive_store.h"
#include "tarvello/store/company_settings.h"

#include <QDate>
#include <QLineEdit>

namespace tarvello {

namespace {

// Compares invoice numbers with those in the archive, both to propose the next one and to ask
// before one is used twice. Both methods read the archive listing anew on each call and take the
// numbers without surrounding spaces. A listing that throws counts as an empty archive: the
// proposal then starts from no taken numbers, and the question about a second use is not asked.
std::vector<ListedEntry> archived_entries(MainWindow &window) {
    try {
        return read_archive_listing(window._archive_directory());
    } catch (const std::exception &) {
        // A folder that cannot be made holds no numbers.
        return {};
    }
}

QString number_of(const ArchiveEntry &entry) {
    return entry.invoice.field(field_key(InvoiceField::invoice_number)).trimmed();
}

}  // namespace

QString MainWindow::_proposed_invoice_number() {
    QStringList taken;
    for (const ListedEntry &listed : archived_entries(*this)) {
        taken << number_of(listed.entry);
    }
    return next_invoice_number(taken,
                               settings.value(company_keys::INVOICE_NUMBER_PATTERN).toString(),
                               QDate::currentDate());
}

// True means go on: the number is empty, no other entry has it, or the user agreed to use it
// again. Only the first match is asked about.
bool MainWindow::_confirm_unique_number(const QString &go_on) {
    const QString number = number_edit->text().trimmed();
    if (number.isEmpty()) {
        return true;
    }
    for (const ListedEntry &listed : archived_entries(*this)) {
        // The entry now open is skipped, or an invoice saved before would clash with its own
        // number.
        if (number_of(listed.entry) != number ||
            (current_archive_id && listed.entry.id == current_archive_id)) {
            continue;
        }
        const QStringList row = archive_list_texts(listed.entry);
        return dialogs->question(
            this, QStringLiteral("Rechnungsnummer bereits vergeben"),
            QStringLiteral("Die Rechnungsnummer „%1“ ist bereits vergeben: an die gespeicherte "
                           "Rechnung vom %2 an %3. Jede Rechnungsnummer darf nur einmal "
                           "vorkommen.\n\nSoll die Nummer trotzdem verwendet werden?")
                .arg(number, row.value(1), row.value(2)),
            go_on, QStringLiteral("Abbrechen"), false);
    }
    return true;
}

}  // namespace tarvello
