// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/record_json.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace tarvello {

namespace {

using nlohmann::ordered_json;

// Appends `text` as a JSON string literal, escaped as the JSON library writes
// one: quotation mark and backslash, the five named control characters by
// name and the others as \u00xx; everything else, non-ASCII included, as
// itself. Done here because building a library value for every text made
// writing 10,000 customers take a tenth of a second.
void append_quoted(QString &out, const QString &text) {
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code == u'"' || code == u'\\') {
            out += QLatin1Char('\\');
            out += c;
        } else if (code >= 0x20) {
            out += c;
        } else if (const char *named = code == u'\b'   ? "\\b"
                                       : code == u'\t' ? "\\t"
                                       : code == u'\n' ? "\\n"
                                       : code == u'\f' ? "\\f"
                                       : code == u'\r' ? "\\r"
                                                       : nullptr) {
            out += QLatin1String(named);
        } else {
            out += QLatin1String("\\u00");
            out += QLatin1Char(hex[code >> 4]);
            out += QLatin1Char(hex[code & 0xf]);
        }
    }
    out += QLatin1Char('"');
}

// Builds the records straight from the parser's events. A parsed ordered object
// finds each key by scanning its keys, quadratic in their number, and a value
// nested inside a record would have to be written out again recursively; here
// such a value is skipped and reads as empty.
class RecordReader final : public nlohmann::json_sax<ordered_json> {
public:
    RecordList records;
    bool is_array = false;
    // False once anything was skipped or read as empty that a rewrite would lose.
    bool complete = true;

    bool null() override { return lost(); }
    bool boolean(bool truth) override {
        return value(truth ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool number_integer(number_integer_t number) override { return value(QString::number(number)); }
    bool number_unsigned(number_unsigned_t number) override {
        return value(QString::number(number));
    }
    bool number_float(number_float_t, const string_t &text) override {
        return value(QString::fromStdString(text));
    }
    bool string(string_t &text) override { return value(QString::fromStdString(text)); }
    bool binary(binary_t &) override { return lost(); }
    bool key(string_t &name) override {
        // Every record repeats the same few keys: one shared text per name.
        const auto known = key_names.find(name);
        key_name = known != key_names.end()
                       ? known->second
                       : key_names.emplace(name, QString::fromStdString(name)).first->second;
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth == 1) {
            in_record = true;
            record = Record{};
            record.entries.reserve(8);
            places.clear();
            ++depth;
            return true;
        }
        return open();
    }
    bool end_object() override {
        if (--depth == 1 && in_record) {
            records.push_back(std::move(record));
            in_record = false;
        }
        return true;
    }
    bool start_array(std::size_t) override {
        is_array = is_array || depth == 0;
        return open();
    }
    bool end_array() override {
        --depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string &,
                     const nlohmann::detail::exception &) override {
        return false;
    }

private:
    // Entering an object or array that is no record: inside a record it is a
    // value of its own, at the top an element that is not a record.
    bool open() {
        if (depth > 0) {
            lost();
        }
        ++depth;
        return true;
    }
    // A value that reads as empty, or an element that is no record.
    bool lost() {
        if (depth == 1 || (depth == 2 && in_record)) {
            complete = false;
        }
        return value(QString());
    }
    // A value directly inside a record; a repeated key keeps its place and takes the last value.
    bool value(const QString &text) {
        if (depth == 1) {
            complete = false;  // an element that is not a record
        }
        if (depth != 2 || !in_record) {
            return true;
        }
        if (const auto place = place_of(key_name)) {
            complete = false;
            record.entries[*place].second = text;
        } else {
            if (!places.isEmpty() || record.entries.size() == kScannedKeys) {
                if (places.isEmpty()) {
                    for (std::size_t at = 0; at < record.entries.size(); ++at) {
                        places.insert(record.entries[at].first, at);
                    }
                }
                places.insert(key_name, record.entries.size());
            }
            record.entries.emplace_back(key_name, text);
        }
        return true;
    }
    // Where the record holds `name` already. A few keys are scanned; a record
    // with many (none this program writes) gets an index, or reading it would
    // take time quadratic in their number.
    std::optional<std::size_t> place_of(const QString &name) const {
        if (places.isEmpty()) {
            for (std::size_t at = 0; at < record.entries.size(); ++at) {
                if (record.entries[at].first == name) {
                    return at;
                }
            }
            return std::nullopt;
        }
        const auto place = places.constFind(name);
        return place != places.constEnd() ? std::optional(*place) : std::nullopt;
    }
    static constexpr std::size_t kScannedKeys = 16;

    int depth = 0;
    bool in_record = false;
    Record record;
    QString key_name;
    QHash<QString, std::size_t> places;
    std::unordered_map<std::string, QString> key_names;
};

}  // namespace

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

void Record::set(const QString &key, const QString &text) {
    for (auto &entry : entries) {
        if (entry.first == key) {
            entry.second = text;
            return;
        }
    }
    entries.emplace_back(key, text);
}

QString records_to_json(const RecordList &records) {
    QString out = QStringLiteral("[");
    for (std::size_t i = 0; i < records.size(); ++i) {
        out += i ? QLatin1String(", {") : QLatin1String("{");
        const auto &entries = records[i].entries;
        for (std::size_t k = 0; k < entries.size(); ++k) {
            if (k) {
                out += QLatin1String(", ");
            }
            append_quoted(out, entries[k].first);
            out += QLatin1String(": ");
            append_quoted(out, entries[k].second);
        }
        out += QLatin1Char('}');
    }
    out += QLatin1Char(']');
    return out;
}

StoredRecords read_records(const QString &text) {
    if (text.trimmed().isEmpty()) {
        return {{}, true};
    }
    RecordReader reader;
    if (!ordered_json::sax_parse(text.toStdString(), &reader) || !reader.is_array) {
        return {{}, false};
    }
    return {std::move(reader.records), reader.complete};
}

RecordList records_from_json(const QString &text) { return read_records(text).records; }

std::optional<std::size_t> locate_record(const RecordList &shown, std::size_t row,
                                         const RecordList &stored) {
    const Record &wanted = shown[row];
    // Equal records are told apart by their order among each other.
    const auto equal_before =
        std::count(shown.begin(), shown.begin() + std::ptrdiff_t(row), wanted);
    std::ptrdiff_t seen = 0;
    for (std::size_t at = 0; at < stored.size(); ++at) {
        if (stored[at] == wanted && seen++ == equal_before) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace tarvello
