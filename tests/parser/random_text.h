// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random short texts over a given alphabet, for comparing a fast recogniser
// with the plain pattern it stands for.

#include <QString>

#include <random>

inline QString random_text(std::mt19937 &random, const QString &alphabet, int max_size) {
    QString text;
    for (int i = 0, size = int(random() % unsigned(max_size)); i < size; ++i) {
        text.append(alphabet.at(qsizetype(random() % unsigned(alphabet.size()))));
    }
    return text;
}
