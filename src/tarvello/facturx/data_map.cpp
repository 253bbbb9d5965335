// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/data_map.h"

#include <stdexcept>

namespace tarvello::facturx {

void DataMap::insert(const QString &key, const QString &text) {
    entries_.push_back({key, text, false});
}

void DataMap::insert(const QString &key, const QDate &date) {
    entries_.push_back({key, date, false});
}

void DataMap::insert(const QString &key, const DataMap &map) {
    entries_.push_back({key, List{map}, true});
}

void DataMap::insert(const QString &key, const List &list) {
    entries_.push_back({key, list, false});
}

bool DataMap::contains(const QString &key) const {
    for (const Entry &e : entries_) {
        if (e.key == key) {
            return true;
        }
    }
    return false;
}

QStringList DataMap::keys() const {
    QStringList result;
    for (const Entry &e : entries_) {
        result << e.key;
    }
    return result;
}

const DataMap::Entry &DataMap::entry(const QString &key) const {
    for (const Entry &e : entries_) {
        if (e.key == key) {
            return e;
        }
    }
    throw std::out_of_range("data map has no key " + key.toStdString());
}

const QString &DataMap::text(const QString &key) const {
    const Entry &e = entry(key);
    if (const auto *text = std::get_if<QString>(&e.value)) {
        return *text;
    }
    throw std::out_of_range("data map key " + key.toStdString() + " holds no text");
}

QDate DataMap::date(const QString &key) const {
    const Entry &e = entry(key);
    if (const auto *date = std::get_if<QDate>(&e.value)) {
        return *date;
    }
    throw std::out_of_range("data map key " + key.toStdString() + " holds no date");
}

const DataMap &DataMap::map(const QString &key) const {
    const Entry &e = entry(key);
    const auto *list = std::get_if<List>(&e.value);
    if (list && e.single_map && list->size() == 1) {
        return list->front();
    }
    throw std::out_of_range("data map key " + key.toStdString() + " holds no map");
}

DataMap &DataMap::map(const QString &key) {
    return const_cast<DataMap &>(static_cast<const DataMap &>(*this).map(key));
}

const DataMap::List &DataMap::list(const QString &key) const {
    const Entry &e = entry(key);
    const auto *list = std::get_if<List>(&e.value);
    if (list && !e.single_map) {
        return *list;
    }
    throw std::out_of_range("data map key " + key.toStdString() + " holds no list");
}

bool DataMap::operator==(const DataMap &other) const { return entries_ == other.entries_; }

}  // namespace tarvello::facturx
