// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello {

// `text` without spaces and the given characters at both ends; other white
// space (tabs, line breaks) stays unless it is one of `characters`.
QString strip_ends(const QString &text, const QString &characters);

}  // namespace tarvello
