// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

namespace tarvello {

// `wanted` made to fit `available`: no larger than it and moved inside it. A
// `wanted` without a position (null top left) is centred.
QRect fitted_window_geometry(const QRect &wanted, const QRect &available, bool has_position);

// `minimum`, but never larger than `available`: at high scaling a small screen
// holds less than the window's usual minimum.
QSize fitted_minimum_size(const QSize &minimum, const QRect &available);

}  // namespace tarvello
