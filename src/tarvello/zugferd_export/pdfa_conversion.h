// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Making an imported PDF the visible part of a PDF/A-3 e-invoice. The file is
// untrusted: everything that decodes it runs in a bounded helper process
// (quittora-pdfa), never in the window's.

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>

namespace tarvello::zugferd_export {

struct PdfaLimits {
    qint64 memory_bytes = qint64(2) << 30;   // per helper process
    std::chrono::milliseconds time{120000};  // for the whole preparation
    QString ghostscript;                     // empty: gs on the PATH
};

// A copy of `source_pdf` in `work_folder` whose pages can carry a PDF/A-3b
// e-invoice: the source itself where its fonts are embedded and nothing else
// forbids it (it gets the sRGB output intent and the XMP when the invoice is
// embedded), otherwise the source converted by Ghostscript's PDF/A-3 output
// and checked again. The copy has no object streams, so that embedding the
// invoice decodes nothing. Throws facturx::PdfaRefusal when neither way works (also on
// a hit bound) and std::runtime_error with a German text when the source
// cannot be read.
QString pdfa_visible_pdf(const QString &source_pdf, const QString &work_folder,
                         const PdfaLimits &limits = {});

// Ghostscript's PDF/A-3 conversion of `source_pdf` with our sRGB output
// intent, writing ghostscript.pdf in `work_folder` (where it also puts the
// profile and the intent's definitions): the program and its arguments.
QList<QByteArray> ghostscript_command(const QString &ghostscript, const QString &source_pdf,
                                      const QString &work_folder);

// The helper program: beside the running program, in ../libexec/quittora
// from it, or where the build put it. Throws std::runtime_error with a German
// text when it is missing.
QByteArray pdfa_helper_program();

// Exit codes of the helper: the copy is written (kept or converted); the
// source needs converting but no converter was given; the source cannot be
// read (the German text on standard output); a bound was hit; the converter
// failed; the converted file still falls short. Findings come on standard
// output, one a line.
enum PdfaHelperExit {
    Prepared = 0,
    NeedsConversion = 10,
    Unreadable = 11,
    TooComplex = 12,
    ConversionFailed = 13,
    StillNotPdfa = 14,
};

}  // namespace tarvello::zugferd_export
