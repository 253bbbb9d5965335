// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/former_file.h"

#include "tarvello/io/running_process.h"
#include "tarvello/io/shown_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <stdexcept>

#ifdef Q_OS_UNIX
#include <stdio.h>
#include <unistd.h>
#endif

namespace tarvello::io {

namespace {

// Keeps a file's former bytes under a second name while something else writes the file, and can
// put them back. The constructor makes that name by a hard link or a compared copy, put_back()
// renames it over the file, and the destructor removes the name still held in `kept_`. A link
// shares its bytes with the file, so they last only if the writer puts a new file in place instead
// of writing into the old one. This mark ties kept_name() to remove_left_over(), which reads the
// process id after it.
const QString kKeptMark = QStringLiteral(".vorher-");

// "{path}.vorher-{process id}-{random}"
QString kept_name(const QString &path) {
    // With process 4711, "/a/b.ini" becomes "/a/b.ini.vorher-4711-" and 12 hex digits. Id128 has
    // no dashes of its own, so the id ends at the first dash after the mark.
    return path + kKeptMark + QString::number(QCoreApplication::applicationPid()) +
           QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

bool hard_link(const QString &from, const QString &to) {
#ifdef Q_OS_UNIX
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// A file that cannot be opened counts as different, so an unchecked copy is not relied on.
bool same_bytes(const QString &a, const QString &b) {
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly)) {
        return false;
    }
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16)) {
            return false;
        }
    }
    return true;
}

}  // namespace

FormerFile::FormerFile(const QString &path) : path_(path) {
    if (!QFileInfo::exists(path)) {
        return;
    }
    kept_ = kept_name(path);
    if (hard_link(path, kept_)) {
        return;
    }
    if (!QFile::copy(path, kept_) || !same_bytes(path, kept_)) {
        // The destructor does not run when the constructor throws, so a partial copy has to go
        // here.
        QFile::remove(kept_);
        throw std::runtime_error(
            QStringLiteral("Der bisherige Inhalt von „%1“ konnte vor dem Schreiben nicht "
                           "gesichert werden.")
                .arg(io::shown_path(path))
                .toStdString());
    }
}

FormerFile::~FormerFile() {
    if (!kept_.isEmpty()) {
        QFile::remove(kept_);
    }
}

void FormerFile::put_back() {
    bool done = false;
    // Empty stands for "there was no file", and success below empties it too: call put_back() no
    // more than once, or the restored file is removed.
    if (kept_.isEmpty()) {
        done = !QFileInfo::exists(path_) || QFile::remove(path_);
    } else {
#ifdef Q_OS_UNIX
        // One rename over the file: no moment without it.
        done = ::rename(QFile::encodeName(kept_).constData(),
                        QFile::encodeName(path_).constData()) == 0;
#else
        done = (!QFileInfo::exists(path_) || QFile::remove(path_)) && QFile::rename(kept_, path_);
#endif
        if (done) {
            kept_.clear();
        }
    }
    if (!done) {
        throw std::runtime_error(
            QStringLiteral("Der bisherige Inhalt von „%1“ konnte nicht zurückgeschrieben werden.")
                .arg(io::shown_path(path_))
                .toStdString());
    }
}

// The caller has to remove the new name; the object does not know of it.
QString FormerFile::fresh_name(const QString &path) {
    const QString name = kept_name(path);
    return hard_link(path, name) ? name : QString();
}

void FormerFile::remove_left_over(const QString &path) {
    const QFileInfo file(path);
    const QString prefix = file.fileName() + kKeptMark;
    QDirIterator beside(file.absolutePath(), {prefix + QLatin1Char('*')},
                        QDir::Files | QDir::Hidden | QDir::System);
    while (beside.hasNext()) {
        beside.next();
        // From "b.ini.vorher-4711-0a1b2c3d4e5f" this takes "4711". Names made by this process
        // stay, as it still runs.
        const qint64 pid =
            beside.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (!process_runs(pid)) {
            QFile::remove(beside.filePath());
        }
    }
}

}  // namespace tarvello::io
