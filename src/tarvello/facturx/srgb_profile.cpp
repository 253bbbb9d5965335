// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/facturx/srgb_profile.h"

#include <QFile>

#include <stdexcept>

namespace tarvello::facturx {

// Reads the ICC profile from the Qt resources compiled into the binary, anew on every call; a
// resource that cannot be opened throws std::runtime_error instead of giving an empty array.
QByteArray srgb_profile() {
    QFile profile(QStringLiteral(":/quittora/icc/sRGB.icc"));
    if (!profile.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            "Das sRGB-Farbprofil fehlt im Programm. Bitte installieren Sie "
            "Quittora neu.");
    }
    return profile.readAll();
}

}  // namespace tarvello::facturx
