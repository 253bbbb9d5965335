// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace tarvello {

// One customer or article: texts under keys, kept in the order they were set.
struct Record {
    std::vector<std::pair<QString, QString>> entries;

    bool contains(const QString &key) const;
    // The text under `key`; empty when the key is absent.
    QString value(const QString &key) const;
    // Replaces the text under `key` in place, or appends the key.
    void set(const QString &key, const QString &text);

    bool operator==(const Record &other) const { return entries == other.entries; }
};

using RecordList = std::vector<Record>;

// The stored form of a record list: a JSON array of objects on one line, ", "
// between items, ": " after keys, keys in record order, non-ASCII characters
// written as themselves.
QString records_to_json(const RecordList &records);

// Reads the stored form back. Text that is not JSON, or JSON that is not an
// array, gives an empty list; elements that are not objects are skipped, a
// number or truth value becomes its JSON text, and null, arrays and objects
// read as empty.
RecordList records_from_json(const QString &text);

// A stored list as read, and whether it was read whole: false for text that is
// not a JSON array, and for one with elements that are no records, values that
// read as empty (null, arrays, objects) or a key repeated in a record. Writing
// such a list back would lose what was not read. The empty text is an empty,
// whole list.
struct StoredRecords {
    RecordList records;
    bool complete = true;
};
StoredRecords read_records(const QString &text);

// Where row `row` of the list `shown` (as a table shows it) is in the list as
// stored now, which another running copy may have changed meanwhile: the
// equal record with as many equal ones before it as in `shown`; none when the
// record was changed or removed.
std::optional<std::size_t> locate_record(const RecordList &shown, std::size_t row,
                                         const RecordList &stored);

}  // namespace tarvello
