// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The e-invoice XML a ZUGFeRD or Factur-X PDF carries as an attachment.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarvello::parser {

struct PdfAttachment {
    QString name;  // as the PDF names it
    QByteArray data;
};

// The attachment "factur-x.xml", "zugferd-invoice.xml" or "xrechnung.xml"
// (in any case) of the PDF at `path`, found through the catalog's /AF or the
// EmbeddedFiles name tree. None when there is none or the file cannot be
// read as a PDF at all (the page reader then says why). Throws ImportError
// "„X“ ist zu komplex, um gelesen zu werden." for an attachment that
// unpacks to more than kMaxEInvoiceBytes.
std::optional<PdfAttachment> pdf_einvoice_attachment(const QByteArray &path);

}  // namespace tarvello::parser
