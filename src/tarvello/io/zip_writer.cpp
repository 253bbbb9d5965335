// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/zip_writer.h"

#include "tarvello/io/file_errors.h"

#include "tarvello/io/atomic_file.h"
#include "tarvello/io/shown_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <stdexcept>

namespace tarvello::io {

namespace {

// Builds a zip through libzip in two phases: entries are queued first, and their data is written
// out only on closing. An entry from memory or from disk becomes a libzip source, is added under a
// UTF-8 name and then goes through one shared step that checks its index and sets compression and
// time. Errors reported by libzip end in one throwing helper that names the target. The archive
// handle stays set until closing succeeds, so the destructor can drop an unfinished zip.
constexpr zip_uint32_t kDeflateLevel = 6;

// libzip's English text after the German reason, which its system error
// number gives where there is one.
QString german_zip_error(const zip_error_t *error) {
    // The cast is needed because libzip keeps the text it builds inside the error object. QString
    // takes a copy, so the caller may finish the error afterwards.
    const QString detail =
        QString::fromLocal8Bit(zip_error_strerror(const_cast<zip_error_t *>(error)));
    // Only this error type carries an errno; a zlib error's number must not be looked up as one.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0) {
        return german_system_error(zip_error_code_system(error), detail);
    }
    return QStringLiteral("die ZIP-Datei konnte nicht geschrieben werden (%1)").arg(detail);
}

QString zip_error_text(zip_t *archive) { return german_zip_error(zip_get_error(archive)); }

}  // namespace

ZipWriter::ZipWriter(const QString &path) : path_(path) {
    int code = 0;
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        zip_error_t error;
        // A failed zip_open leaves no archive to ask, only the code. The error takes a system
        // reason from errno, so it is built before other calls can change that.
        zip_error_init_with_code(&error, code);
        const QString why = german_zip_error(&error);
        zip_error_fini(&error);
        fail(why);
    }
}

ZipWriter::~ZipWriter() {
    if (archive_) {
        zip_discard(archive_);
    }
}

void ZipWriter::fail(const QString &what) const {
    throw std::runtime_error(
        QStringLiteral("Die Zip-Datei „%1“ konnte nicht geschrieben werden: %2")
            .arg(io::shown_path(path_), what)
            .toStdString());
}

void ZipWriter::added(long long index, const QString &name, const QDateTime &modified) {
    if (index < 0) {
        fail(QStringLiteral("Eintrag „%1“: %2").arg(name, zip_error_text(archive_)));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive_, entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        zip_file_set_mtime(archive_, entry, static_cast<time_t>(modified.toSecsSinceEpoch()), 0) !=
            0) {
        fail(QStringLiteral("Eintrag „%1“: %2").arg(name, zip_error_text(archive_)));
    }
}

void ZipWriter::add_bytes(const QString &name, const QByteArray &data, const QDateTime &modified) {
    // A list never moves its elements, and the shared copy keeps these bytes unchanged if the
    // caller edits its array. The final 0 below leaves freeing to this class.
    const QByteArray &kept = buffers_.emplace_back(data);
    zip_source_t *source = zip_source_buffer(archive_, kept.constData(), kept.size(), 0);
    if (!source) {
        fail(zip_error_text(archive_));
    }
    const zip_int64_t index =
        zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    // Only a successful add hands the source to the archive. After a failed one it is freed here,
    // before added() throws.
    if (index < 0) {
        zip_source_free(source);
    }
    added(index, name, modified);
}

void ZipWriter::add_file(const QString &name, const QString &file_path) {
    const QFileInfo info(file_path);
    if (!info.isFile()) {
        fail(QStringLiteral("„%1“ ist keine lesbare Datei.").arg(io::shown_path(file_path)));
    }
    zip_source_t *source =
        zip_source_file(archive_, QFile::encodeName(file_path).constData(), 0, -1);
    if (!source) {
        fail(QStringLiteral("„%1“: %2").arg(io::shown_path(file_path), zip_error_text(archive_)));
    }
    const zip_int64_t index =
        zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
    }
    added(index, name, info.lastModified());
}

void ZipWriter::close(const Progress &progress) {
    if (progress) {
        zip_register_progress_callback_with_state(
            archive_, 0.005,
            [](zip_t *, double done, void *state) {
                (*static_cast<const Progress *>(state))(done);
            },
            nullptr, const_cast<Progress *>(&progress));
    }
    if (zip_close(archive_) != 0) {
        const QString why = zip_error_text(archive_);
        // A failed close keeps the archive alive for the destructor, while `progress` may belong
        // to the caller's finished expression, so the pointer to it is removed.
        zip_register_progress_callback_with_state(archive_, 0, nullptr, nullptr, nullptr);
        fail(why);
    }
    // A successful zip_close has freed the handle; without this the destructor would discard it
    // again.
    archive_ = nullptr;
    buffers_.clear();
    // libzip checks every write but renames its file into place unsynced.
    sync_placed_file(path_);
}

}  // namespace tarvello::io
