// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/io/shown_path.h"

#include <QDir>

namespace tarvello::io {

QString shown_path(const QString &path, qsizetype longest) {
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() <= longest || longest < 3) {
        return native;
    }
    // The end carries the file name, so it gets the larger half.
    const qsizetype head = (longest - 1) / 2;
    qsizetype start = head;
    // Never between the two halves of a surrogate pair.
    qsizetype tail_from = native.size() - (longest - 1 - head);
    if (native.at(start - 1).isHighSurrogate()) {
        --start;
    }
    if (native.at(tail_from).isLowSurrogate()) {
        ++tail_from;
    }
    return native.left(start) + QChar(0x2026) + native.mid(tail_from);
}

}  // namespace tarvello::io
