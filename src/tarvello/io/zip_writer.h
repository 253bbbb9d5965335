// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <list>

struct zip;

namespace tarvello::io {

// Writes a zip file whose entries are compressed with Deflate at level 6. Files
// added by path are read from disk only while the zip is closed, piece by piece,
// so memory stays flat however large they are. The zip is written under a
// temporary name beside the target and renamed into place when complete: a
// failed or interrupted write leaves the former file, if any, untouched.
// Failures throw std::runtime_error with a German text.
class ZipWriter {
public:
    // Progress of close() from 0 to 1.
    using Progress = std::function<void(double)>;

    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void add_bytes(const QString &name, const QByteArray &data, const QDateTime &modified);
    // The file at `file_path` under `name`, with the file's modification time.
    void add_file(const QString &name, const QString &file_path);
    // Writes everything; without a successful close nothing is written.
    void close(const Progress &progress = {});

private:
    void added(long long index, const QString &name, const QDateTime &modified);
    [[noreturn]] void fail(const QString &what) const;

    QString path_;
    struct zip *archive_ = nullptr;
    // Buffers handed to the zip stay alive until it is closed.
    std::list<QByteArray> buffers_;
};

}  // namespace tarvello::io
