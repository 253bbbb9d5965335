// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_fields.h"
#include "tarvello/facturx/data_map.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarvello::zugferd_export {

// The payment terms as the German CIUS wants them: the text as typed, followed
// by one line "#SKONTO#TAGE=10#PROZENT=2.00#" per cash discount it names ("2 %
// Skonto bei Zahlung innerhalb von 10 Tagen") and a closing line break. A cash
// discount without a period in days adds a finding.
QString payment_terms_with_discounts(const QString &terms, QStringList &findings);

// The payment instructions (BG-16) of a seller with an IBAN: credit transfer
// (58) to that account, held by the seller, with the BIC where one is given.
// None without an IBAN; an IBAN or BIC that cannot be right adds a finding.
std::optional<facturx::DataMap> payment_instructions(const InvoiceFields &invoice,
                                                     QStringList &findings);

// Whether the money goes from the seller to the buyer: a credit note, or a
// document whose total is negative (a correction that reduces).
bool pays_back(const InvoiceFields &invoice);

// The payment instructions of a refund: credit transfer (58) to the account
// "IBAN für die Erstattung", held by the buyer. None without that IBAN; one
// that cannot be right adds a finding.
std::optional<facturx::DataMap> refund_instructions(const InvoiceFields &invoice,
                                                    QStringList &findings);

}  // namespace tarvello::zugferd_export
