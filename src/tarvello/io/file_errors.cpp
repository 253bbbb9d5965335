// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/file_errors.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace tarvello::io {

namespace {

// What the file system shows about `path` says more than Qt's error kind,
// which is "open error" for a missing folder and a missing right alike.
QString reason(const QFileDevice &file, FileUse use) {
    // Both are looked up on the disk now, after the failure, so the answer rests on what the path
    // looks like at this moment.
    const QFileInfo info(file.fileName());
    const QFileInfo folder(info.absolutePath());
    const bool writing = use == FileUse::Writing;
    // Comes before the checks of rights, where a folder would pass as an existing file.
    if (info.isDir()) {
        return QStringLiteral("unter diesem Namen gibt es einen Ordner");
    }
    if (!folder.exists()) {
        return QStringLiteral("den Ordner gibt es nicht");
    }
    // Kinds that already tell their cause are answered here; an open error falls through to the
    // rights below.
    switch (file.error()) {
        case QFileDevice::ResourceError:
            return QStringLiteral("der Speicherplatz reicht nicht aus");
        case QFileDevice::ReadError:
            return QStringLiteral("die Datei konnte nicht gelesen werden");
        case QFileDevice::WriteError:
            return QStringLiteral("die Datei konnte nicht geschrieben werden");
        case QFileDevice::RenameError:
        case QFileDevice::RemoveError:
        case QFileDevice::CopyError:
            return QStringLiteral("die Datei konnte nicht ersetzt werden");
        default:
            break;
    }
    if (info.exists() && !info.isWritable() && writing) {
        return QStringLiteral("keine Berechtigung zum Schreiben der Datei");
    }
    if (info.exists() && !info.isReadable()) {
        return QStringLiteral("keine Berechtigung zum Lesen der Datei");
    }
    // A new file needs the right to write in its folder. This stands before the next check, which
    // would only say that the file does not exist.
    if (!info.exists() && writing && !folder.isWritable()) {
        return QStringLiteral("keine Berechtigung zum Schreiben in den Ordner");
    }
    if (!info.exists()) {
        return QStringLiteral("die Datei gibt es nicht");
    }
    return QStringLiteral("die Datei konnte nicht geöffnet werden");
}

// Both places are filled in one call, so a "%1" inside `german` is not taken for a place. "keine
// Berechtigung" with "Permission denied" gives "keine Berechtigung (Permission denied)"; an empty
// detail leaves no empty parentheses.
QString with_detail(const QString &german, const QString &detail) {
    return detail.isEmpty() ? german : QStringLiteral("%1 (%2)").arg(german, detail);
}

}  // namespace

// Reads error() and errorString() of `file`, so it must be called before another operation on the
// file changes them.
QString german_file_error(const QFileDevice &file, FileUse use) {
    return with_detail(reason(file, use), file.errorString());
}

QString german_system_error(int code, const QString &given_detail) {
    // strerror() answers in the encoding of the locale, hence fromLocal8Bit().
    const QString detail =
        given_detail.isEmpty() ? QString::fromLocal8Bit(std::strerror(code)) : given_detail;
    switch (code) {
        case ENOSPC:
        case EDQUOT:
            return with_detail(QStringLiteral("der Speicherplatz reicht nicht aus"), detail);
        case EACCES:
        case EPERM:
            return with_detail(QStringLiteral("keine Berechtigung"), detail);
        case EROFS:
            return with_detail(QStringLiteral("der Datenträger ist schreibgeschützt"), detail);
        case ENOENT:
            return with_detail(QStringLiteral("den Ordner oder die Datei gibt es nicht"), detail);
        case EIO:
            return with_detail(QStringLiteral("der Datenträger meldet einen Fehler"), detail);
        // The detail still tells the codes not listed here apart.
        default:
            return with_detail(QStringLiteral("ein Fehler des Systems"), detail);
    }
}

QString german_temporary_folder_error(const QString &parent, const QString &detail) {
    // No error number is at hand, so the cause is read from `parent` itself; a plain file of that
    // name also counts as no folder.
    const QFileInfo folder(parent);
    if (!folder.isDir()) {
        return with_detail(QStringLiteral("den Ordner gibt es nicht"), detail);
    }
    if (!folder.isWritable()) {
        return with_detail(QStringLiteral("keine Berechtigung zum Schreiben in den Ordner"),
                           detail);
    }
    return with_detail(QStringLiteral("der Ordner konnte nicht angelegt werden"), detail);
}

}  // namespace tarvello::io
