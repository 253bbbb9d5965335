// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the business terms of an e-invoice from its XML: CII
// (CrossIndustryInvoice) or UBL (Invoice, CreditNote).

#include "tarvello/parser/einvoice.h"
#include "tarvello/parser/extraction.h"
#include "tarvello/parser/file_content.h"

#include <QByteArray>
#include <QString>

namespace tarvello::parser {

// A ZUGFeRD 1.0 invoice (CrossIndustryDocument), whose older XML is not
// read; a PDF carrying one is read from its pages.
class OlderEInvoice : public ImportError {
public:
    using ImportError::ImportError;
};

// The largest e-invoice XML read, file or attachment.
inline constexpr qint64 kMaxEInvoiceBytes = qint64(64) << 20;

// `file` names the file for messages, `attachment` the PDF attachment the XML
// came from (empty for an XML file). The findings are the schema's. Throws
// ImportError for XML that is not well-formed, declares a document type or is
// no e-invoice, OlderEInvoice for a ZUGFeRD 1.0 invoice.
EInvoice read_einvoice(const QByteArray &xml, const QString &file, const QString &attachment);

// The e-invoice in the XML file at `path` (as the file system spells it).
EInvoiceFile read_einvoice_file(const QByteArray &path);

}  // namespace tarvello::parser
