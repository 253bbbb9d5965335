// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/backup_zip_reader.h"

#include "tarvello/io/file_errors.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <sys/stat.h>
#include <memory>
#include <stdexcept>

namespace tarvello {

namespace {

// Opens a zip with libzip and lists its entries once, in the constructor; lookups and reads then
// work from that list. read and extract both run on stream, which unpacks an entry in pieces of at
// most kPiece bytes and holds it to its declared size, so they differ only in where the pieces go.
// An Entry belongs to the reader it came from, since its index counts within that archive. The
// list does not change after construction, so a pointer from find lasts as long as the reader.
constexpr std::int64_t kPiece = 64 * 1024;

[[noreturn]] void fail(const QString &text) { throw std::runtime_error(text.toStdString()); }

// Zips made on Unix keep the file mode in the upper 16 bits of the external attributes: 0xA1FF0000
// gives 0xA1FF, whose type bits 0xA000 mean a symbolic link. Entries from other systems, or with
// unreadable attributes, count as no link.
bool is_unix_link(zip_t *archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

BackupZipReader::BackupZipReader(const QString &path) {
    int code = 0;
    // ZIP_CHECKCONS adds libzip's stricter consistency checks, and an archive that fails them is
    // not opened at all.
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive_) {
        fail(QStringLiteral("„%1“ ist kein lesbares Zip-Archiv.").arg(io::shown_path(path)));
    }
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        if (zip_stat_index(archive_, index, ZIP_FL_ENC_GUESS, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME)) {
            fail(QStringLiteral("Ein Eintrag der Zip-Datei ist nicht lesbar."));
        }
        Entry entry;
        entry.index = index;
        entry.name = QString::fromUtf8(stat.name);
        // libzip fills in only the fields flagged in `valid`. A missing size becomes 0, so
        // stream() then refuses the entry as soon as it yields a byte.
        entry.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
        entry.compressed_size = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
        entry.is_link = is_unix_link(archive_, index);
        entry.is_encrypted =
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
        // Without a time `modified` stays invalid, and extract() then leaves the new file's time
        // alone.
        if (stat.valid & ZIP_STAT_MTIME) {
            entry.modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
        }
        entries_.push_back(std::move(entry));
    }
}

BackupZipReader::~BackupZipReader() {
    if (archive_) {
        // Closes the archive without writing anything back to it.
        zip_discard(archive_);
    }
}

// Compares names exactly, case included; among entries of the same name the first one wins.
const BackupZipReader::Entry *BackupZipReader::find(const QString &name) const {
    for (const Entry &entry : entries_) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

void BackupZipReader::check_readable(const Entry &entry) {
    if (entry.is_encrypted) {
        fail(QStringLiteral("Der Eintrag „%1“ der Zip-Datei ist verschlüsselt. Verschlüsselte "
                            "Zip-Dateien kann Quittora nicht lesen.")
                 .arg(io::shown_path(entry.name)));
    }
}

// A fault may show only after some pieces have gone out, so what `take` received counts as the
// entry's content only once this returns. An exception thrown by `take` passes through and ends
// the reading.
void BackupZipReader::stream(const Entry &entry,
                             const std::function<void(const char *, std::int64_t)> &take) const {
    check_readable(entry);
    const auto broken = [&entry] {
        fail(QStringLiteral("Der Eintrag „%1“ der Zip-Datei ist beschädigt.")
                 .arg(io::shown_path(entry.name)));
    };
    // The deleter closes the entry on every way out, also when broken() or `take` throws.
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t *)> file(
        zip_fopen_index(archive_, entry.index, 0), zip_fclose);
    if (!file) {
        broken();
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    std::uint64_t total = 0;
    for (;;) {
        // A negative count reports damaged data, a checksum mismatch included; 0 is the end of the
        // entry.
        const zip_int64_t got = zip_fread(file.get(), piece.data(), kPiece);
        if (got < 0) {
            broken();
        }
        if (got == 0) {
            break;
        }
        // With a declared size of 100000, pieces of 65536 and 34464 bytes bring the total to
        // exactly 100000. One byte more is refused before `take` sees that piece.
        total += static_cast<std::uint64_t>(got);
        // The declared size is what the checks judged; a header that lies is refused.
        if (total > entry.size) {
            broken();
        }
        take(piece.constData(), got);
    }
    // An entry that ends early is refused too, so a normal return means exactly entry.size bytes
    // were handed over.
    if (total != entry.size) {
        broken();
    }
}

QByteArray BackupZipReader::read(const Entry &entry) const {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(entry.size));
    stream(entry, [&bytes](const char *data, std::int64_t size) { bytes.append(data, size); });
    return bytes;
}

void BackupZipReader::extract(const Entry &entry, const QString &target,
                              const std::function<void(std::uint64_t)> &written) const {
    QFile file(target);
    // An existing file at the target loses its content here, before the entry has been checked or
    // read.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        fail(QStringLiteral("„%1“ konnte nicht angelegt werden: %2")
                 .arg(io::shown_path(target), io::german_file_error(file, io::FileUse::Writing)));
    }
    stream(entry, [&](const char *data, std::int64_t size) {
        // A short write throws out of the callback and so stops stream() as well; `written` hears
        // only of pieces the file has accepted.
        if (file.write(data, size) != size) {
            fail(QStringLiteral("„%1“ konnte nicht geschrieben werden: %2")
                     .arg(io::shown_path(target),
                          io::german_file_error(file, io::FileUse::Writing)));
        }
        if (written) {
            written(static_cast<std::uint64_t>(size));
        }
    });
    // QFile buffers its writes, so a full disk may show only now. The flush also has to precede
    // setting the time, because a later write would change it again.
    if (!file.flush()) {
        fail(QStringLiteral("„%1“ konnte nicht geschrieben werden: %2")
                 .arg(io::shown_path(target), io::german_file_error(file, io::FileUse::Writing)));
    }
    if (entry.modified.isValid()) {
        file.setFileTime(entry.modified, QFileDevice::FileModificationTime);
    }
}

}  // namespace tarvello
