// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tarvello {

class MainWindow;

// Writes the e-invoice of the invoice in the form at `target_pdf`, with the
// pages of `source_pdf`; the preflight runs again on the form. Throws
// zugferd_export::ExportPreflightError with the findings, or std::runtime_error
// with a German text.
void create_zugferd_pdf(const MainWindow &window, const QString &source_pdf,
                        const QString &target_pdf);

}  // namespace tarvello
