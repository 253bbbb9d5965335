// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace tarvello::parser {

// The recipient block of the letter: (name, further lines joined with ", "),
// both empty when no block of two or more lines is found.
std::pair<QString, QString> _extract_recipient(const QString &text);

// The sender line above a letter's address window ("Name · Street 3 ·
// 01234 Town"): one line, parted by "·", "•", "|", "–" or commas, with a
// postcode and town.
bool is_sender_line(const QString &line);

// (payment clause as written, due date in ISO form), each empty when absent.
std::pair<QString, QString> _extract_payment_details(const QString &text);

}  // namespace tarvello::parser
