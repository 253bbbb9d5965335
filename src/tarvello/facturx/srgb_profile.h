// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace tarvello::facturx {

// The sRGB IEC 61966-2.1 ICC profile built into the program, for the PDF/A
// output intent.
QByteArray srgb_profile();

}  // namespace tarvello::facturx
