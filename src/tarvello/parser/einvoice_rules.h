// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The EN 16931 business rules that decide whether the amounts of a received
// e-invoice can be trusted: the mandatory terms (BR-01 to BR-16), the sums
// (BR-CO-10 to BR-CO-18) and the VAT breakdown of each category (BR-S-08,
// BR-E-09, BR-IC-10, …).

#include "tarvello/parser/einvoice.h"

#include <QList>
#include <QString>

namespace tarvello::parser {

// The findings in rule order; none for an invoice that keeps every rule. The
// profiles MINIMUM and BASIC WL are held only to the rules they can keep.
QList<RuleFinding> einvoice_findings(const EInvoice &invoice);

}  // namespace tarvello::parser
