// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The check of a received e-invoice against the XML schema of its syntax and
// profile: the Factur-X EN 16931 schema for CII, the OASIS UBL 2.1 schema of
// Invoice or CreditNote for UBL.

#include "tarvello/parser/einvoice.h"

#include <QList>

#include <libxml/tree.h>

namespace tarvello::parser {

// The faults of the document under `root` as findings with the rule "XSD",
// each naming its line and element in German; none for a valid document and
// none where no built-in schema fits the profile (profile_without_schema()).
QList<RuleFinding> schema_findings(const xmlNode *root, const EInvoice &invoice);

}  // namespace tarvello::parser
