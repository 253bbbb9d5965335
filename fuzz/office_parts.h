// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fuzz input for the office readers: either a zip archive as it is (starting
// with "PK"), or XML parts separated by NUL bytes that are packed, stored
// uncompressed, into an archive under the given entry names, so that the
// fuzzer reaches the XML readers instead of failing checksums.

#include <QByteArray>
#include <QList>
#include <QString>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>

inline QByteArray office_archive(const uint8_t *data, size_t size,
                                 std::initializer_list<const char *> entry_names) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    if (input.startsWith("PK")) {
        return input;
    }
    const QList<QByteArray> parts = input.split('\0');
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    qsizetype index = 0;
    for (const char *name : entry_names) {
        if (index >= parts.size()) {
            break;
        }
        const QByteArray &part = parts[index++];
        zip_source_t *source = zip_source_buffer(archive, part.constData(), part.size(), 0);
        const zip_int64_t added = zip_file_add(archive, name, source, 0);
        zip_set_file_compression(archive, zip_uint64_t(added), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        char chunk[4096];
        zip_int64_t got = 0;
        while ((got = zip_source_read(buffer, chunk, sizeof chunk)) > 0) {
            bytes.append(chunk, qsizetype(got));
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}
