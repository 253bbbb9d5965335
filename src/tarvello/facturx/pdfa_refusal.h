// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

namespace tarvello::facturx {

// A PDF that cannot become the visible part of a PDF/A-3 e-invoice; what()
// is the German text "Die PDF-Datei „…“ kann nicht in PDF/A-3 umgewandelt werden: …".
class PdfaRefusal : public std::runtime_error {
public:
    PdfaRefusal(const QString &source_pdf, const QString &reason);
};

}  // namespace tarvello::facturx
