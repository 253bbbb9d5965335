// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

#include <qpdf/QPDF.hh>

namespace tarvello::facturx {

// Bounds on what the check of the page contents decodes.
struct ContentLimits {
    qint64 decoded_bytes = qint64(256) << 20;
};

// What keeps the pages of `pdf` from being PDF/A-3b once the e-invoice file
// is written: unembedded fonts or fonts without widths, device colours that
// its PDF/A output intent (sRGB when it has none) does not allow, LZW or
// external streams, forbidden actions, annotations and image entries, a
// PDF version above 1.7. One German text each; empty when nothing does.
// The file's syntax, its XMP, its output intent and its embedded files are
// left out: the e-invoice writer sets them. With `read_content`, the page
// contents are decoded and read too (colour operators, inline images);
// a content beyond `limits` throws std::bad_alloc.
QStringList pdfa_page_findings(QPDF &pdf, bool read_content, const ContentLimits &limits = {});

}  // namespace tarvello::facturx
