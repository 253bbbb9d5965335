// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file chosen for a restore must give its entries or a German error, never
// a crash, and never more bytes for an entry than its header declares.
#include "tarvello/io/backup_zip_reader.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

namespace {

// The restore refuses larger entries before reading them; so does the fuzzer,
// to stay within its memory limit.
constexpr std::uint64_t kLargestRead = 1 << 20;

// A file of this process's own under the temporary folder.
QString own_file(const char *what) {
    return QDir::temp().filePath(
        QStringLiteral("fuzz_backup_zip_reader_%1.%2").arg(getpid()).arg(QLatin1String(what)));
}

// Reads and extracts the entry, as the restore does; a damaged entry throws.
void take(const tarvello::BackupZipReader &zip, const tarvello::BackupZipReader::Entry &entry) {
    if (std::uint64_t(zip.read(entry).size()) != entry.size) {
        std::abort();
    }
    static const QString target = own_file("entry");
    std::uint64_t written = 0;
    zip.extract(entry, target, [&written](std::uint64_t piece) { written += piece; });
    if (written != entry.size || std::uint64_t(QFile(target).size()) != entry.size) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString zip_path = own_file("zip");
    QFile file(zip_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
    file.close();
    try {
        const tarvello::BackupZipReader zip(zip_path);
        for (const auto &entry : zip.entries()) {
            if (zip.find(entry.name) == nullptr) {
                std::abort();
            }
            if (entry.size <= kLargestRead) {
                try {
                    take(zip, entry);
                } catch (const std::runtime_error &) {
                    // a damaged entry; the others may still be read
                }
            }
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
