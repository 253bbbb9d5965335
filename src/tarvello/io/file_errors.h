// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Qt words its file errors in English (and the C library's in the C locale);
// the user reads why a file failed in German, Qt's text after it in
// parentheses for whoever helps.

#include <QFileDevice>
#include <QString>

namespace tarvello::io {

enum class FileUse { Reading, Writing };

// Why the last operation on `file`, which was opened for `use`, failed; for
// example "keine Berechtigung zum Schreiben der Datei (Permission denied)".
QString german_file_error(const QFileDevice &file, FileUse use);

// Why a call of the C library failed with the error number `code`, with
// `detail` after it, or the C library's own text where none is given.
QString german_system_error(int code, const QString &detail = {});

// Why no temporary folder could be made in `parent`, Qt's `detail` after it.
QString german_temporary_folder_error(const QString &parent, const QString &detail);

}  // namespace tarvello::io
