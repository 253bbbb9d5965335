// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Opening the files the import reads. Paths are taken as the bytes the file
// system uses, so a name that is not valid UTF-8 still opens.

#include <QByteArray>
#include <QString>

#include <string>

namespace tarvello::parser {

// The path's final component as readable text (bytes that are not UTF-8 show
// as replacement characters), for messages.
QString display_name(const QByteArray &path);

// „name“ as UTF-8, for messages.
std::string quoted_name(const QString &name);

// "„name“ ist zu komplex, um gelesen zu werden.", with `detail` in
// parentheses before the point when given: a bound of the read was hit.
std::string too_complex_message(const QString &name, const QString &detail = {});

// "Die Datei „name“ konnte nicht gelesen werden.": the reader's answer made
// no sense.
std::string unreadable_message(const QString &name);

// A regular file opened for reading, never a pipe or device that could block.
// Throws ImportError "Die Datei „X“ konnte nicht geöffnet werden.".
class InputFile {
public:
    explicit InputFile(const QByteArray &path);
    ~InputFile();
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    const QByteArray &path() const { return path_; }
    const QString &name() const { return name_; }
    qint64 size() const { return size_; }
    int descriptor() const { return descriptor_; }
    // Hands the descriptor to a reader that closes it.
    int release();
    // Up to `length` bytes from the start of the file.
    QByteArray head(qint64 length) const;

private:
    QByteArray path_;
    QString name_;
    qint64 size_ = 0;
    int descriptor_ = -1;
};

}  // namespace tarvello::parser
