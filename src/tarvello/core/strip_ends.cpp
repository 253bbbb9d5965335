// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/strip_ends.h"

namespace tarvello {

// Moves two indexes inwards from the ends and copies what lies between them, so strippable
// characters inside the text stay; a text made up only of such characters gives an empty result.
QString strip_ends(const QString &text, const QString &characters) {
    const auto strippable = [&characters](QChar c) {
        return c == QLatin1Char(' ') || characters.contains(c);
    };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && strippable(text.at(begin))) {
        ++begin;
    }
    // Stopping at `begin` keeps the length from going negative once the first loop has consumed
    // everything.
    while (end > begin && strippable(text.at(end - 1))) {
        --end;
    }
    return text.mid(begin, end - begin);
}

}  // namespace tarvello
