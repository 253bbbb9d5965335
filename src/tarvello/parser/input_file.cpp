// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/input_file.h"

#include "tarvello/parser/extraction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tarvello::parser {

// Opens a regular file for reading, holds its descriptor, and builds the German messages for files
// that cannot be read. The constructor either ends with an open descriptor and the size taken from
// it, or throws ImportError. The destructor closes the descriptor unless release() has handed it
// on; after that it is -1, so head() has to be called first.
QString display_name(const QByteArray &path) {
    return QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
}

std::string quoted_name(const QString &name) { return "„" + name.toStdString() + "“"; }

std::string too_complex_message(const QString &name, const QString &detail) {
    const std::string reason = detail.isEmpty() ? "" : " (" + detail.toStdString() + ")";
    return quoted_name(name) + " ist zu komplex, um gelesen zu werden" + reason + ".";
}

std::string unreadable_message(const QString &name) {
    return "Die Datei " + quoted_name(name) + " konnte nicht gelesen werden.";
}

InputFile::InputFile(const QByteArray &path) : path_(path), name_(display_name(path)) {
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    descriptor_ = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        // The destructor does not run for a constructor that throws, so the descriptor is closed
        // here.
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        throw ImportError("Die Datei " + quoted_name(name_) + " konnte nicht geöffnet werden.");
    }
    size_ = status.st_size;
}

InputFile::~InputFile() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

int InputFile::release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
}

QByteArray InputFile::head(qint64 length) const {
    QByteArray bytes(qsizetype(qMin(length, size_)), Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        // pread leaves the file offset alone, so a reader given the descriptor later still starts
        // where it stood.
        const ssize_t got = ::pread(descriptor_, bytes.data() + filled,
                                    size_t(bytes.size() - filled), off_t(filled));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // End of file or an error ends the loop; the truncate below cuts off the bytes never
        // filled.
        if (got <= 0) {
            break;
        }
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

}  // namespace tarvello::parser
