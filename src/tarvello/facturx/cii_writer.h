// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/facturx/data_map.h"

#include <QByteArray>

namespace tarvello::facturx {

// The complete Cross Industry Invoice of the Factur-X EN 16931 profile for the
// EN 16931 data map, as UTF-8 bytes. Amounts, rates and quantities go in as the
// map writes them; dates in format 102 (YYYYMMDD).
//
// Parties: the VAT identification number is a tax registration with scheme
// "VA", the tax number one with scheme "FC". A seller without a VAT id also
// carries its tax number as its seller identifier, so that the buyer's system
// can identify it. EN 16931 has no term for a buyer's tax number; it goes into
// the buyer identifier.
//
// Throws std::out_of_range when the map lacks a required key, and
// std::runtime_error with a German text when a text holds a character that XML
// cannot carry.
QByteArray generate_xml(const DataMap &map);

}  // namespace tarvello::facturx
