// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"
#include "tarvello/facturx/data_map.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tarvello::zugferd_export {

// Makes sure the CII document carries `delivery_date` at
// SupplyChainTradeTransaction / ApplicableHeaderTradeDelivery /
// ActualDeliverySupplyChainEvent / OccurrenceDateTime / DateTimeString
// (format 102), creating what is missing and dropping a nil mark on the
// delivery element; everything else keeps its content and layout. Throws
// std::runtime_error with a German text for XML that is not well-formed or
// has no transaction block.
QByteArray _ensure_cii_header_delivery(const QByteArray &xml_bytes, const QDate &delivery_date);

// Writes the e-invoice of `invoice` at `target_pdf` with the pages of
// `source_pdf`. Runs the preflight again: its ExportPreflightError passes
// through unchanged. Every other failure is a std::runtime_error with a German
// text; a failed schema check writes nothing.
void create_zugferd_pdf(const InvoiceFields &invoice, const QString &source_pdf,
                        const QString &target_pdf);

// The CII XML of a checked data map, its delivery date repaired, checked
// against the schema. Throws std::runtime_error with a German text.
QByteArray checked_cii_xml(const facturx::DataMap &map);

// Creates the folder of `target` with its missing parents. Throws
// std::runtime_error with a German text.
void _make_target_folder(const QString &target);

// Writes the e-invoice for a checked data map: generates the CII XML, repairs
// its delivery date, checks it against the schema (nothing is written when it
// fails; a map with a service period has no delivery date to repair), creates the target's folder
// and embeds the XML into `source_pdf`. Throws std::runtime_error with a German text.
void write_zugferd_pdf(const facturx::DataMap &map, const QString &source_pdf,
                       const QString &target_pdf);

}  // namespace tarvello::zugferd_export
