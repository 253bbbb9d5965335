// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace tarvello {

// Encodes the bytes as a QR code with libqrencode and copies its modules into a QrMatrix. The
// pointer's deleter frees the library's result on every way out, and a null result becomes an
// empty optional.
std::optional<QrMatrix> qr_matrix(const QByteArray &data) {
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(data.size()),
                          reinterpret_cast<const unsigned char *>(data.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code) {
        return std::nullopt;
    }
    QrMatrix matrix;
    matrix.size = code->width;
    matrix.dark.reserve(std::size_t(code->width) * std::size_t(code->width));
    for (int index = 0; index < code->width * code->width; ++index) {
        // Only the lowest bit tells dark from light; the library keeps other marks in the rest of
        // the byte.
        matrix.dark.push_back((code->data[index] & 1) != 0);
    }
    return matrix;
}

}  // namespace tarvello
