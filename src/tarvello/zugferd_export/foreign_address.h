// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/postcode_forms.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvello::zugferd_export {

// The pieces of an address as the data map takes them.
struct AddressParts {
    QString street;    // empty when nothing stands before postcode and town
    QString postcode;  // empty where the country's addresses need none and none is given
    QString town;
    QString subdivision;  // the state before a postcode after the town ("NY"), if any
};

// The address's lines split at commas, each with its white space made single
// blanks and blanks trimmed, empty pieces dropped.
QStringList address_pieces(const QStringList &lines);

// Street, postcode and town of `pieces` (the country already taken off) in the
// country's `form`: the last piece that holds postcode and town decides, what
// stands before it is the street, what follows is dropped. None when no piece fits.
std::optional<AddressParts> read_foreign_address(const QStringList &pieces,
                                                 const PostcodeForm &form);

}  // namespace tarvello::zugferd_export
