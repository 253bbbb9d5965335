// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvello::facturx {

// Writes `target_pdf`: the pages of `source_pdf` with `xml` attached as the
// Factur-X invoice (factur-x.xml, relationship Alternative, in the catalog's
// associated files and the embedded-files name tree; an earlier factur-x.xml
// is replaced) and the XMP metadata of a Factur-X EN 16931 PDF/A-3 file that
// matches the document information. The file is written beside the target
// and renamed over it only when complete. An encrypted or unreadable source
// and every write failure throw std::runtime_error with a German text.
void embed_in_pdf(const QString &source_pdf, const QByteArray &xml, const QString &target_pdf);

}  // namespace tarvello::facturx
