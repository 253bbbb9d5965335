// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/parser/file_reading.h"

#include <QtEndian>

namespace tarvello::parser {

// Maps a file name to its reader, and packs and unpacks the worker's frames. frame() and
// next_frame() share one layout: the kind at byte 0, the length at bytes 1 to 8, the payload from
// byte 9. An incomplete frame leaves `offset` unchanged, so the same call can be repeated once
// more bytes have arrived.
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
    if (extension == QLatin1String(".xml")) {
        return FileKind::Xml;
    }
    return std::nullopt;
}

QByteArray frame(Frame kind, const QByteArray &payload) {
    QByteArray bytes(kFrameHeader, Qt::Uninitialized);
    bytes[0] = char(kind);
    qToLittleEndian<quint64>(quint64(payload.size()), bytes.data() + 1);
    return bytes + payload;
}

std::optional<std::pair<Frame, QByteArray>> next_frame(const QByteArray &bytes, qsizetype &offset) {
    if (bytes.size() - offset < kFrameHeader) {
        return std::nullopt;
    }
    const quint64 length = qFromLittleEndian<quint64>(bytes.constData() + offset + 1);
    // The header is subtracted from the bytes at hand, not added to the length, so a huge length
    // cannot overflow the sum. With 12 bytes left, 3 can be payload, and a length of 4 gives none
    // yet. Past this check the length fits qsizetype.
    if (length > quint64(bytes.size() - offset - kFrameHeader)) {
        return std::nullopt;
    }
    const Frame kind = Frame(bytes.at(offset));
    const QByteArray payload = bytes.mid(offset + kFrameHeader, qsizetype(length));
    offset += kFrameHeader + qsizetype(length);
    return std::make_pair(kind, payload);
}

}  // namespace tarvello::parser
