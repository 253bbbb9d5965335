// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello::io {

// The bytes a file has before a write that another library makes in its
// place (QSettings, which cannot be told to check its writes), kept under a
// second name beside it: a hard link where the file system allows, which
// needs no space on a full disk, else a copy. The kept name goes with the
// object; put_back() first makes the file what it was.
class FormerFile {
public:
    // Throws std::runtime_error with a German text when the bytes cannot be kept.
    explicit FormerFile(const QString &path);
    ~FormerFile();
    FormerFile(const FormerFile &) = delete;
    FormerFile &operator=(const FormerFile &) = delete;

    // The file's former bytes, or no file when there was none, in one rename.
    // Throws std::runtime_error with a German text.
    void put_back();
    // A second name for the file as it is now, which no cache of a reader
    // knows; empty when the file system allows no hard link.
    static QString fresh_name(const QString &path);

    // Removes kept names of `path` that an interrupted write left behind: each
    // carries the id of the process that made it, so another copy's are kept.
    static void remove_left_over(const QString &path);

private:
    QString path_;
    QString kept_;  // empty: there was no file
};

}  // namespace tarvello::io
