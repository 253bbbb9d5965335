// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <qpdf/QPDF.hh>

namespace tarvello::facturx {

// The document's PDF/A output intent (subtype GTS_PDFA1); a null handle when
// it has none.
QPDFObjectHandle pdfa_output_intent(QPDF &pdf);

// The number of colour components of the output intent's profile: 1, 3 or 4;
// 0 when there is no usable one.
int output_intent_components(QPDFObjectHandle intent);

// Gives the document the sRGB output intent unless it has a PDF/A one.
void ensure_output_intent(QPDF &pdf);

}  // namespace tarvello::facturx
