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

const QString &zip_path() {
    static const QString path =
        QDir::temp().filePath(QStringLiteral("fuzz_backup_zip_reader_%1.zip").arg(getpid()));
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    QFile file(zip_path());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size)) {
        std::abort();
    }
    file.close();
    try {
        const tarvello::BackupZipReader zip(zip_path());
        for (const auto &entry : zip.entries()) {
            if (zip.find(entry.name) == nullptr) {
                std::abort();
            }
            if (entry.size <= kLargestRead) {
                try {
                    if (std::uint64_t(zip.read(entry).size()) != entry.size) {
                        std::abort();
                    }
                } catch (const std::runtime_error &) {
                    // a damaged entry; the others may still be read
                }
            }
        }
    } catch (const std::runtime_error &) {
    }
    return 0;
}
