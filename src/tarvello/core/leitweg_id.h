// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tarvello {

// Whether a buyer reference is meant as a Leitweg-ID: digits, a hyphen, and
// then only letters, digits and hyphens (an order number such as "Bestellung
// 4711" is not).
bool looks_like_leitweg_id(const QString &reference);

// What is wrong with a Leitweg-ID (coarse part of 2 to 12 digits, optional fine
// part of up to 30 letters or digits, two check digits, joined by hyphens; the
// check digits are ISO 7064 MOD 97-10 over the coarse and fine part), in
// German; none for a sound one.
std::optional<QString> leitweg_id_problem(const QString &leitweg_id);

}  // namespace tarvello
