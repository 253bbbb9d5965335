// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/store/archive_store.h"

#include <QDir>
#include <QString>

namespace tarvello::testing {

// The entries the crash-safety test's child rewrites again and again.
inline constexpr int kCrashEntries = 4;
inline constexpr int kCrashRows = 300;

inline QString crash_entry_id(int entry) {
    return QStringLiteral("%1").arg(entry, 32, 10, QLatin1Char('0'));
}

// The mark every part of one version of an entry carries.
inline QString crash_mark(int entry, int version) {
    return QStringLiteral("RE-%1-%2").arg(entry).arg(version);
}

// Version `version` of entry `entry`: its number and every row carry the same
// mark, so a file mixing two versions is told apart from a whole one.
inline void write_crash_entry(const QString &archive, int entry, int version) {
    ArchiveEntry stored;
    stored.id = crash_entry_id(entry);
    stored.saved_at = QStringLiteral("2024-03-05T14:07:09");
    const QString mark = crash_mark(entry, version);
    stored.invoice.fields = {{QStringLiteral("invoice_number"), mark}};
    for (int row = 0; row < kCrashRows; ++row) {
        InvoiceRow item;
        item.cells = QStringList{QString::number(row + 1), QStringLiteral("1"),
                                 QStringLiteral("Stück"),  mark + QStringLiteral(" – Zeile"),
                                 QStringLiteral("1,00"),   QString(),
                                 QStringLiteral("1,00")};
        stored.invoice.rows.push_back(item);
    }
    write_archive_entry(ensure_folder(archive + QLatin1Char('/') + *stored.id), stored);
}

}  // namespace tarvello::testing
