// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/store/archive_store.h"

#include "tarvello/io/atomic_file.h"
#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace tarvello {

namespace {

// An entry file this large is no invoice of ours; it is not read into memory.
constexpr qint64 kLargestEntryFile = 64LL * 1024 * 1024;

// The text leaves as UTF-8 inside what(), so whoever shows it has to decode it as UTF-8.
[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

QString native(const QString &path) { return io::shown_path(path); }

}  // namespace

// mkpath also succeeds when the folder is already there, so callers need not test for it first.
QString ensure_folder(const QString &path) {
    if (!QDir().mkpath(path)) {
        fail(QStringLiteral("Der Ordner „%1“ konnte nicht angelegt werden.").arg(native(path)));
    }
    return path;
}

std::vector<ListedEntry> read_archive_listing(const QString &archive_folder) {
    std::vector<ListedEntry> listed;
    const QDir folder(archive_folder);
    // Hidden folders count too, and the name order gives the sort below a fixed starting point.
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder.filePath(name) + QLatin1Char('/') + ARCHIVE_ENTRY_FILE;
        QFile file(path);
        // A missing file has size 0, passes the size test and then fails to open, so a sub-folder
        // without an entry file is skipped here as well.
        if (file.size() > kLargestEntryFile || !file.open(QIODevice::ReadOnly)) {
            continue;
        }
        try {
            listed.push_back({path, read_archive_entry(file.readAll())});
        } catch (const std::exception &) {
            continue;  // a damaged entry stays out of the list
        }
    }
    // The times compare as text, which works because the year comes first and each part has a
    // fixed width: "2024-03-05T14:07:09" is greater than "2023-12-31T23:59:59". An empty text is
    // smaller than both and goes last. Entries saved in the same second keep their folder name
    // order, since the sort is stable.
    std::stable_sort(listed.begin(), listed.end(), [](const ListedEntry &a, const ListedEntry &b) {
        return a.entry.saved_at > b.entry.saved_at;
    });
    return listed;
}

QByteArray write_archive_entry(const QString &entry_folder, const ArchiveEntry &entry) {
    const QByteArray bytes = archive_entry_json(entry);
    io::write_file_atomically(entry_folder + QLatin1Char('/') + ARCHIVE_ENTRY_FILE, bytes);
    // Hashed from the bytes in memory, not read back, so comparing it with archive_file_hash later
    // shows whether the file still holds what was written here.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

std::optional<QByteArray> archive_file_hash(const QString &file) {
    QFile entry(file);
    if (entry.size() > kLargestEntryFile || !entry.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The hash reads the open file to its end in pieces, so the content is not held in memory as a
    // whole.
    hash.addData(&entry);
    return hash.result();
}

ArchiveEntry load_archive_entry(const QString &path) {
    QFile file(path);
    // Tested before opening, so that readAll below has a bounded size. A missing file reports size
    // 0 and gets its message from the failed open.
    if (file.size() > kLargestEntryFile) {
        fail(QStringLiteral("„%1“ ist zu groß für eine Rechnungsdatei.").arg(native(path)));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("„%1“ konnte nicht gelesen werden: %2")
                 .arg(native(path), io::german_file_error(file, io::FileUse::Reading)));
    }
    return read_archive_entry(file.readAll());
}

void copy_file_keeping_times(const QString &source, const QString &target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("„%1“ konnte nicht gelesen werden: %2")
                 .arg(native(source), io::german_file_error(in, io::FileUse::Reading)));
    }
    const QFileInfo times(source);
    QSaveFile out(target);
    // Captures `out` by reference, so the message names the error at the moment of the call. It
    // does not return, because fail throws.
    const auto write_failed = [&] {
        fail(QStringLiteral("„%1“ konnte nicht geschrieben werden: %2")
                 .arg(native(target), io::german_file_error(out, io::FileUse::Writing)));
    };
    if (!out.open(QIODevice::WriteOnly)) {
        write_failed();
    }
    // One buffer serves the whole copy: a file of 600 KiB passes in pieces of 256, 256 and 88 KiB,
    // and the next read gives 0 and ends the loop.
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(piece.data(), piece.size());
        if (got < 0) {
            fail(QStringLiteral("„%1“ konnte nicht gelesen werden: %2")
                     .arg(native(source), io::german_file_error(in, io::FileUse::Reading)));
        }
        if (got == 0) {
            break;
        }
        if (out.write(piece.constData(), got) != got) {
            write_failed();
        }
    }
    // The times are set before the file takes its place, so no reader sees it without them.
    if (!out.flush() || !out.setFileTime(times.lastModified(), QFileDevice::FileModificationTime) ||
        !out.setFileTime(times.lastRead(), QFileDevice::FileAccessTime)) {
        write_failed();
    }
    // Until this call `target` is untouched: QSaveFile writes to a temporary file and drops it
    // when an exception above leaves the function.
    io::commit_atomically(out);
}

}  // namespace tarvello
