// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/tax_modes.h"
#include "tarvello/print/invoice_painter.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace tarvello::testing {

// The visible part as the export paints it for an invoice made in the program.
inline void paint_pages(const InvoiceFields &invoice, const QString &path,
                        const CompanyProfile &profile = CompanyProfile()) {
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
    paint_invoice(writer, invoice, profile,
                  default_tax_modes().at(static_cast<std::size_t>(invoice.invoice_tax_mode())));
}

}  // namespace tarvello::testing
