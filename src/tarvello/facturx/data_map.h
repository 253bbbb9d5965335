// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace tarvello::facturx {

// The EN 16931 data map: business-term keys ("BT-1", "BG-4", or a party's
// "name", "postcode" …) with a text, a calendar date, one nested map or a list
// of maps, kept in the order they were inserted.
class DataMap {
public:
    using List = std::vector<DataMap>;

    void insert(const QString &key, const QString &text);
    void insert(const QString &key, const QDate &date);
    void insert(const QString &key, const DataMap &map);
    void insert(const QString &key, const List &list);

    bool contains(const QString &key) const;
    QStringList keys() const;
    bool empty() const { return entries_.empty(); }

    // Each accessor throws std::out_of_range when the key is missing or holds
    // another kind of value.
    const QString &text(const QString &key) const;
    QDate date(const QString &key) const;
    const DataMap &map(const QString &key) const;
    const List &list(const QString &key) const;
    // The nested map at `key`, to add to it.
    DataMap &map(const QString &key);

    bool operator==(const DataMap &other) const;
    bool operator!=(const DataMap &other) const { return !(*this == other); }

private:
    struct Entry;
    const Entry &entry(const QString &key) const;
    std::vector<Entry> entries_;
};

struct DataMap::Entry {
    QString key;
    // A nested map is held as a list of one with `single_map` set.
    std::variant<QString, QDate, List> value;
    bool single_map = false;

    bool operator==(const Entry &other) const {
        return key == other.key && value == other.value && single_map == other.single_map;
    }
};

}  // namespace tarvello::facturx
