// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small paths over the XML of an e-invoice, written with the usual prefixes of
// CII (rsm, ram, udt, qdt) and UBL (cac, cbc):
//   "ram:A/ram:B"                 the B children of the A children
//   "cac:InvoiceLine|cac:CreditNoteLine"   either name
//   "cbc:InvoicedQuantity/@unitCode"       an attribute, as the last step only
//   "ram:ID[@schemeID=VA]", "cac:X[cac:TaxScheme/cbc:ID!=VAT]"   a condition
//   on a step; "$BT-5" as its value stands for that term as read so far.

#include "tarvello/parser/einvoice.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <libxml/tree.h>

namespace tarvello::parser {

QList<const xmlNode *> select_nodes(const xmlNode *from, QStringView path,
                                    const BusinessTerms &known = {});

// The trimmed texts the path leads to, in document order. A CII date
// (YYYYMMDD in a DateTimeString or DateString) comes as YYYY-MM-DD.
QStringList select_texts(const xmlNode *from, QStringView path, const BusinessTerms &known = {});

// `local` as these paths write it ("ram:LineID"); a name outside the known
// namespaces stays bare.
QString prefixed_name(QStringView ns, QStringView local);

}  // namespace tarvello::parser
