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

// Who a written PDF is for. The user's file is written beside the target and
// renamed over it only when complete and on disk, with object streams as the
// source had them. A working copy for the next step needs no such care and
// has no object streams, so that reading it again decodes nothing.
enum class PdfCopy { UserFile, WorkingCopy };

// Writes `pdf` at `target_pdf`. Streams are copied as they are (nothing is
// decoded or compressed anew), each with an end-of-line before endstream.
// Throws std::runtime_error with a German text.
void write_pdf(QPDF &pdf, const QString &target_pdf, PdfCopy copy);

}  // namespace tarvello::facturx
