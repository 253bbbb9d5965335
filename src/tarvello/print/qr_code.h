// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

namespace tarvello {

// The modules of a QR code, `size` × `size`, without the quiet zone.
struct QrMatrix {
    int size = 0;
    std::vector<bool> dark;  // row by row

    bool is_dark(int x, int y) const {
        return dark[std::size_t(y) * std::size_t(size) + std::size_t(x)];
    }
};

// `data` as bytes in a QR code of error correction level M (as EPC069-12
// asks), the smallest version that holds it; none when it does not fit.
std::optional<QrMatrix> qr_matrix(const QByteArray &data);

}  // namespace tarvello
