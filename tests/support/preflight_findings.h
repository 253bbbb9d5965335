// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/zugferd_export/preflight.h"

#include <string>
#include <vector>

namespace tarvello::testing {

// The preflight error that `check` throws, or "" when it throws none.
template <typename Check>
std::string finding_thrown(Check check) {
    try {
        check();
    } catch (const zugferd_export::ExportPreflightError &finding) {
        return finding.what();
    }
    return {};
}

using Preflight = facturx::DataMap (*)(const InvoiceFields &);

// The error text of the preflight, or "" when it passes.
inline std::string finding_of(const InvoiceFields &invoice,
                              Preflight preflight = zugferd_export::validate_zugferd_data) {
    return finding_thrown([&] { preflight(invoice); });
}

// The collected findings as the user reads them: heading, empty line, bullets.
inline std::string listed(const std::vector<std::string> &findings) {
    std::string text = "Der ZUGFeRD-Export wurde noch nicht erstellt:\n";
    for (const std::string &finding : findings) {
        text += "\n• " + finding;
    }
    return text;
}

}  // namespace tarvello::testing
