// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello {

// How a country writes postcode and town in an address.
struct PostcodeForm {
    // A regular expression for the postcode alone, without groups of its own;
    // empty where addresses have no postcode.
    QString postcode;
    bool before_town = true;  // "1010 Wien"
    bool after_town = false;  // "London SW1A 1AA", "New York, NY 10001"
    // A regular expression for the state or province written before a postcode
    // that follows the town ("NY 10001"); empty where there is none.
    QString subdivision;
    // Addresses there need not carry a postcode (Irish ones often have no Eircode).
    bool postcode_optional = false;
    // Postcode and town as the user would write them, for messages.
    QString example;
};

// The form of a country other than Germany, by ISO 3166-1 alpha-2 code; none
// for a code we do not know. German addresses have a reading of their own.
const PostcodeForm *postcode_form(const QString &country_code);

}  // namespace tarvello
