// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/record_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace tarvello {

namespace {

using nlohmann::ordered_json;

// A JSON string literal with the library's escaping; non-ASCII stays as itself.
std::string quoted(const QString &text) {
    // Dumped on a single line. A byte sequence that is not valid UTF-8 is replaced rather than
    // making dump() throw.
    return ordered_json(text.toStdString())
        .dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// A string comes back without quotes, any other scalar as its JSON spelling: 12.5 gives "12.5" and
// true gives "true". Null, arrays and objects give an empty text.
QString text_of(const ordered_json &value) {
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    // Arrays and objects are not written out: dump() recurses, and a value nested
    // deep enough would overflow the stack while the window is being built.
    if (!value.is_primitive() || value.is_null()) {
        return {};
    }
    return QString::fromStdString(
        value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

}  // namespace

// Tells a key stored with an empty text from a missing one, which value() cannot: it returns an
// empty text for both.
bool Record::contains(const QString &key) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&key](const auto &entry) { return entry.first == key; });
}

QString Record::value(const QString &key) const {
    for (const auto &[name, text] : entries) {
        if (name == key) {
            return text;
        }
    }
    return {};
}

// Overwrites in place, so a key added through here occurs once and keeps its position; a new key
// goes to the end.
void Record::set(const QString &key, const QString &text) {
    for (auto &entry : entries) {
        if (entry.first == key) {
            entry.second = text;
            return;
        }
    }
    entries.emplace_back(key, text);
}

// Entries are written in their stored order. An empty list gives "[]", two records give [{"name":
// "A"}, {"name": "B"}].
QString records_to_json(const RecordList &records) {
    std::string out = "[";
    for (std::size_t i = 0; i < records.size(); ++i) {
        out += i ? ", {" : "{";
        const auto &entries = records[i].entries;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (k) {
                out += ", ";
            }
            out += quoted(entries[k].first) + ": " + quoted(entries[k].second);
        }
        out += "}";
    }
    out += "]";
    return QString::fromStdString(out);
}

RecordList records_from_json(const QString &text) {
    // With exceptions switched off, malformed text yields a discarded value, which is no array
    // either. The caller therefore gets the same empty list for broken text as for "[]".
    const ordered_json parsed = ordered_json::parse(text.toStdString(), nullptr, false);
    RecordList records;
    if (!parsed.is_array()) {
        return records;
    }
    for (const ordered_json &element : parsed) {
        // Skipped elements leave no gap: in [1, {"name": "A"}] the object becomes record 0.
        if (!element.is_object()) {
            continue;
        }
        Record record;
        for (const auto &[key, value] : element.items()) {
            record.set(QString::fromStdString(key), text_of(value));
        }
        records.push_back(std::move(record));
    }
    return records;
}

}  // namespace tarvello
