// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Any file chosen for a restore must give its entries or a German error, never
// a crash, and never more bytes for an entry than its header declares.
#include "input_file.h"

#include "tarvello/io/backup_zip_reader.h"

#include <cstdlib>
#include <stdexcept>

namespace {

// The restore refuses larger entries before reading them; so does the fuzzer,
// to stay within its memory limit.
constexpr std::uint64_t kLargestRead = 1 << 20;

// Reads and extracts the entry, as the restore does; a damaged entry throws.
void take(const tarvello::BackupZipReader &zip, const tarvello::BackupZipReader::Entry &entry) {
    if (std::uint64_t(zip.read(entry).size()) != entry.size) {
        std::abort();
    }
    static const QString target = tarvello::fuzz::fuzz_folder().filePath(QStringLiteral("entry"));
    std::uint64_t written = 0;
    zip.extract(entry, target, [&written](std::uint64_t piece) { written += piece; });
    if (written != entry.size || std::uint64_t(QFile(target).size()) != entry.size) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString zip_path = tarvello::fuzz::input_file(data, size, QStringLiteral("backup.zip"));
    if (zip_path.isEmpty()) {
        std::abort();
    }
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
