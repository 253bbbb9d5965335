// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace tarvello::testing {

// The PDF/A-3b rules that apply to an e-invoice as Quittora writes it, checked
// on the file at `pdf` without any outside validator: the syntax of the raw
// file (header, end-of-line before endstream, /ID, no encryption), the page
// rules of facturx::pdfa_page_findings with the contents read, the PDF/A
// output intent, the XMP identification and its agreement with the document
// information, and every embedded file's relationship, type and dates. One
// text per finding; empty when the file passes.
QStringList pdfa3_findings(const QString &pdf);

}  // namespace tarvello::testing
