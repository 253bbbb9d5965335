// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/vat_breakdown.h"

#include <algorithm>

namespace tarvello {

// Gathers invoice positions into groups by category and rate and computes VAT once per group, on
// the summed net amount instead of per position. A group keeps the lowest mode index among its
// positions, and this index decides its place in the result, so sorting has to wait until the
// positions are distributed. breakdown_sums() adds up groups that already carry their VAT.
std::vector<VatGroup> vat_breakdown(const std::vector<TaxedLine> &lines,
                                    const std::vector<TaxMode> &modes) {
    std::vector<VatGroup> groups;
    for (const TaxedLine &line : lines) {
        const int mode = line.tax_mode >= 0 && line.tax_mode < static_cast<int>(modes.size())
                             ? line.tax_mode
                             : 0;
        const QString &category = modes.at(static_cast<std::size_t>(mode)).category;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const VatGroup &known) {
            return known.category == category && known.rate == line.rate;
        });
        if (group == groups.end()) {
            groups.push_back({mode, category, line.rate, Decimal(0), Decimal(0)});
            // push_back() may move the groups to new memory, so the iterator is taken afresh.
            group = std::prev(groups.end());
        }
        group->tax_mode = std::min(group->tax_mode, mode);
        group->net += line.net;
    }
    std::stable_sort(groups.begin(), groups.end(), [](const VatGroup &a, const VatGroup &b) {
        return a.tax_mode != b.tax_mode ? a.tax_mode < b.tax_mode : a.rate > b.rate;
    });
    for (VatGroup &group : groups) {
        // Only the VAT is based on the rounded net; group.net itself keeps its exact sum.
        const Decimal net = group.net.rounded(2, Rounding::HalfAwayFromZero);
        // The last factor turns percent into a fraction: 10.50 at 19 % gives 1.995, which is
        // rounded to 2.00.
        group.vat = (net * group.rate * Decimal(1, -2)).rounded(2, Rounding::HalfAwayFromZero);
    }
    return groups;
}

BreakdownSums breakdown_sums(const std::vector<VatGroup> &groups) {
    BreakdownSums sums{Decimal(0), Decimal(0)};
    for (const VatGroup &group : groups) {
        sums.net += group.net;
        sums.vat += group.vat;
    }
    return sums;
}

QString german_rate(const Decimal &rate) {
    return QString::fromStdString(rate.to_plain()).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace tarvello
