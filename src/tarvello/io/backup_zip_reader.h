// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct zip;

namespace tarvello {

// Reads a backup zip that may come from anywhere: it reports each entry's
// declared sizes and whether it is a link, and never produces more bytes for
// an entry than its header declares. Failures throw std::runtime_error with a
// German text.
class BackupZipReader {
public:
    struct Entry {
        std::uint64_t index = 0;
        QString name;
        std::uint64_t size = 0;
        std::uint64_t compressed_size = 0;
        bool is_link = false;
        bool is_encrypted = false;
        QDateTime modified;
    };

    explicit BackupZipReader(const QString &path);
    ~BackupZipReader();
    BackupZipReader(const BackupZipReader &) = delete;
    BackupZipReader &operator=(const BackupZipReader &) = delete;

    const std::vector<Entry> &entries() const { return entries_; }
    // The entry of that exact name, or null.
    const Entry *find(const QString &name) const;
    // Throws the German refusal of an encrypted entry, which cannot be read.
    static void check_readable(const Entry &entry);
    QByteArray read(const Entry &entry) const;
    // Writes the entry's bytes to `target`; `written` hears of every piece.
    void extract(const Entry &entry, const QString &target,
                 const std::function<void(std::uint64_t)> &written = {}) const;

private:
    // Hands the entry's bytes, piece by piece, to `take`.
    void stream(const Entry &entry,
                const std::function<void(const char *, std::int64_t)> &take) const;

    struct zip *archive_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace tarvello
