// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// qpdf words its errors in English; the user reads what went wrong with a PDF
// in German, qpdf's own text after it in parentheses for whoever helps.

#include <QString>

#include <exception>

namespace tarvello::facturx {

// What qpdf's `error` means for the PDF, for example "die Datei ist
// beschädigt (unable to find trailer dictionary while recovering damaged
// file)".
QString german_pdf_error(const std::exception &error);

}  // namespace tarvello::facturx
