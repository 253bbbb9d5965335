// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/zip_reader.h"

#include <zip.h>

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <new>

namespace tarvello::io {

namespace {

// Opens a zip archive from a descriptor or from memory and inflates single entries into memory.
// Both constructors either leave `archive_` open or throw, so contains() and read() use it
// unchecked. Failures to open the archive or to inflate an entry become std::bad_alloc when libzip
// ran out of memory, else a ZipError with German text. read() finds the entry by name, derives a
// bound from its compressed size and inflates piece by piece against it.
std::string quoted(const QString &name) { return "„" + name.toStdString() + "“"; }

[[noreturn]] void throw_unreadable(const QString &name) {
    throw ZipError("Die Datei " + quoted(name) +
                   " ist kein lesbares Office-Dokument oder ist beschädigt.");
}

// Running out of memory says nothing about the file: the reader reports it
// as a file too complex to read.
void throw_unless_memory(int zip_error_code) {
    if (zip_error_code == ZIP_ER_MEMORY) {
        throw std::bad_alloc();
    }
}

struct FileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

}  // namespace

ZipReader::ZipReader(int descriptor, const QString &name) : name_(name) {
    int error = 0;
    archive_ = zip_fdopen(descriptor, ZIP_RDONLY, &error);
    // zip_fdopen() takes over the descriptor only when it succeeds; on failure it is still ours to
    // close.
    if (!archive_) {
        ::close(descriptor);
        throw_unless_memory(error);
        throw_unreadable(name_);
    }
}

ZipReader::ZipReader(const QByteArray &data, const QString &name) : name_(name) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; it reads straight from `data`.
    zip_source_t *source =
        zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    if (source) {
        archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
        // The archive owns the source only once it is open; until then we must free it.
        if (!archive_) {
            zip_source_free(source);
        }
    }
    // The code has to be taken before zip_error_fini() clears the error.
    const int code = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!archive_) {
        throw_unless_memory(code);
        throw_unreadable(name_);
    }
}

// Closes without writing anything back.
ZipReader::~ZipReader() { zip_discard(archive_); }

bool ZipReader::contains(const QString &entry) const {
    return zip_name_locate(archive_, entry.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

QByteArray ZipReader::read(const QString &entry) const {
    const std::string damaged = "Die Datei " + quoted(name_) + " ist beschädigt: Der Teil " +
                                quoted(entry) + " kann nicht gelesen werden.";
    const zip_int64_t index =
        zip_name_locate(archive_, entry.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(archive_, zip_uint64_t(index), 0, &stat) != 0) {
        throw ZipError(damaged);
    }
    // The sizes in the directory are the archive's claim; the bound is kept
    // on the bytes actually inflated.
    const qint64 compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
    // 1000 compressed bytes allow 200000; from 335545 bytes on, the 64 MiB limit is the smaller.
    // An unknown compressed size gives a bound of 0, so only an empty entry passes.
    const qint64 bound = std::min(kMaxEntryBytes, compressed * kMaxExpansion);
    const std::unique_ptr<zip_file_t, FileCloser> file(
        zip_fopen_index(archive_, zip_uint64_t(index), 0));
    if (!file) {
        throw_unless_memory(zip_error_code_zip(zip_get_error(archive_)));
        throw ZipError(damaged);
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        // The error is kept with the open entry here, not with the archive as above. A wrong
        // checksum also shows up as a failed read.
        if (got < 0) {
            throw_unless_memory(zip_error_code_zip(zip_file_get_error(file.get())));
            throw ZipError(damaged);
        }
        if (got == 0) {
            return bytes;
        }
        // Checked before appending, so `bytes` does not grow past the bound; an entry of exactly
        // that size is still read.
        if (bytes.size() + got > bound) {
            throw ZipError(quoted(name_) + " ist zu komplex, um gelesen zu werden.");
        }
        bytes.append(buffer, qsizetype(got));
    }
}

}  // namespace tarvello::io
