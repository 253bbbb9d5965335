// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"
#include "tarvello/core/tax_modes.h"

#include <QString>

#include <vector>

namespace tarvello {

// One position's share of the VAT: the tax mode it is taxed by, the rate in
// percent and its net amount.
struct TaxedLine {
    int tax_mode = TAX_STANDARD;
    Decimal rate;
    Decimal net;
};

// The positions of one VAT category and rate: the mode that comes first among
// them, their net amounts summed exactly, and the VAT on that sum.
struct VatGroup {
    int tax_mode = TAX_STANDARD;
    QString category;
    Decimal rate;
    Decimal net;
    Decimal vat;
};

// The VAT breakdown: one group per category and rate, in the order of the
// tax-mode box. Each group's VAT is its net amount in cents times the rate,
// rounded half away from zero to cents, so that VAT and basis fit as EN 16931
// rounds them. Modes outside `modes` count as the first mode.
std::vector<VatGroup> vat_breakdown(const std::vector<TaxedLine> &lines,
                                    const std::vector<TaxMode> &modes);

// The sum of the groups' net amounts and of their VAT amounts.
struct BreakdownSums {
    Decimal net;
    Decimal vat;
};
BreakdownSums breakdown_sums(const std::vector<VatGroup> &groups);

// A rate in the German form of the program's texts: "19", "7,5".
QString german_rate(const Decimal &rate);

}  // namespace tarvello
