// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/decimal.h"

#include <QString>

#include <vector>

namespace tarvello {

// One choice of the tax-mode box: its label and the tax rate in percent as text.
struct TaxMode {
    QString label;
    QString rate;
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

}  // namespace tarvello
