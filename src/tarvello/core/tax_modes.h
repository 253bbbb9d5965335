// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"

#include <QString>

#include <vector>

namespace tarvello {

// The places of the tax modes in default_tax_modes() and in the box.
enum TaxModeIndex {
    TAX_STANDARD = 0,
    TAX_REDUCED = 1,
    TAX_EXEMPT = 2,
    TAX_NOT_TAXABLE = 3,
    TAX_SMALL_BUSINESS = 4,
    TAX_REVERSE_CHARGE = 5,
    TAX_CONSTRUCTION_REVERSE_CHARGE = 6,
    TAX_INTRA_COMMUNITY = 7,
    TAX_EXPORT = 8,
    TAX_MODE_COUNT = 9,
};

// One choice of the tax-mode box: its label and the tax rate in percent as
// text, the short form an item row shows, and what an EN 16931 invoice says
// about it: the VAT category (UNCL 5305) and, for a category without VAT, the
// exemption reason as text and as a CEF VATEX code (empty where none fits).
struct TaxMode {
    QString label;
    QString rate;
    QString short_label;
    QString category;
    QString exemption_reason;
    QString exemption_code;
};

// The nine tax modes in the order the box lists them; index 0 is 19 %.
std::vector<TaxMode> default_tax_modes();

// The rate a label names: the first number followed by "%", 0 when there is none.
Decimal rate_in_label(const QString &label);

// The rate of the tax mode that fits a stored rate text: "19", "7" or "0".
QString tax_mode_rate_for(const QString &rate_text);

// Index of the tax mode that fits a stored rate text; any rate but 19 and 7
// falls to the tax-exempt mode, since the box has no entry for it.
int tax_mode_index_for(const std::vector<TaxMode> &modes, const QString &rate_text);

// Whether positions of the two modes may not stand in one invoice: the small
// business rule with anything else, a supply not taxable in Germany with
// anything else, and reverse charge, intra-community supply or export with VAT.
bool tax_modes_exclude(int first, int second);

}  // namespace tarvello
