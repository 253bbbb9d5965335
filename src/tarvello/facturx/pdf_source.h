// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <qpdf/QPDF.hh>

#include <exception>
#include <stdexcept>

namespace tarvello::facturx {

// The German refusal of a PDF that qpdf cannot read or take apart, with qpdf's detail.
std::runtime_error unreadable_pdf(const QString &source_pdf, const std::exception &error);

// Opens `source_pdf` for an e-invoice. Throws std::runtime_error with a German
// text when it cannot be read, is encrypted or has no page.
void open_pdf_source(QPDF &pdf, const QString &source_pdf);

// Writes `pdf` at `target_pdf` through a file beside it that replaces the
// target only when complete. Streams are copied as they are (nothing is
// decoded or compressed anew), each with an end-of-line before endstream;
// without `object_streams` every object stands on its own, so that reading the
// file again decodes nothing. Throws std::runtime_error with a German text.
void write_pdf(QPDF &pdf, const QString &target_pdf, bool object_streams);

}  // namespace tarvello::facturx
