// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/file_reading.h"

#include <QtEndian>

namespace tarvello::parser {

std::optional<FileKind> file_kind(const QString &file_name) {
    // The text from the last point on, unless that point opens or ends the
    // name (".pdf" alone and "rechnung." have no extension).
    const qsizetype point = file_name.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == file_name.size() - 1) {
        return std::nullopt;
    }
    const QString extension = file_name.mid(point).toCaseFolded();
    if (extension == QLatin1String(".pdf")) {
        return FileKind::Pdf;
    }
    if (extension == QLatin1String(".docx")) {
        return FileKind::Word;
    }
    if (extension == QLatin1String(".xlsx")) {
        return FileKind::Excel;
    }
    return std::nullopt;
}

QByteArray frame(Frame kind, const QByteArray &payload) {
    QByteArray bytes(kFrameHeader, Qt::Uninitialized);
    bytes[0] = char(kind);
    qToLittleEndian<quint64>(quint64(payload.size()), bytes.data() + 1);
    return bytes + payload;
}

}  // namespace tarvello::parser
