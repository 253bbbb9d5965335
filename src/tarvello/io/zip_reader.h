// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

struct zip;

namespace tarvello::io {

// An archive that cannot be read, or an entry that is damaged or too big;
// what() is the German text for the user.
class ZipError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads entries of a zip archive from untrusted files. Entries are found by
// their exact names and never become paths on disk, so a name such as
// "../x" is only a name. An entry inflates to at most kMaxEntryBytes and to
// at most kMaxExpansion times its compressed size; the read stops there.
class ZipReader {
public:
    static constexpr qint64 kMaxEntryBytes = qint64(64) << 20;
    static constexpr qint64 kMaxExpansion = 200;

    // Takes the open file `descriptor` (closed by the reader, also on failure).
    // `name` is the file's name for messages.
    ZipReader(int descriptor, const QString &name);
    // The archive held in `data`, which must outlive the reader.
    ZipReader(const QByteArray &data, const QString &name);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool contains(const QString &entry) const;
    // The inflated bytes of `entry`; throws ZipError when it is missing,
    // damaged or over the bounds.
    QByteArray read(const QString &entry) const;

private:
    zip *archive_ = nullptr;
    QString name_;
};

}  // namespace tarvello::io
