// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the page says about the document itself, its seller and paying, taken
// from the same fields as the e-invoice.

#include "tarvello/core/company_profile.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/print/invoice_content.h"

#include <QString>
#include <QStringList>

namespace tarvello {

// The seller as the e-invoice names it: name, address, tax numbers and account
// from the invoice's seller fields; contact, texts and logo from `stored`. An
// address other than the stored one is split at its commas (street, town, country).
CompanyProfile seller_profile(const InvoiceFields &invoice, const CompanyProfile &stored);

// The page's title: "Rechnung", "Gutschrift" or "Rechnungskorrektur".
QString document_title(const InvoiceFields &invoice);

// Whether the document's amount goes to the buyer: a credit note, or a total
// below zero (a correction that reduces). Such a page asks for no payment.
bool refunds_buyer(const InvoiceFields &invoice, const PaintedTotals &totals);

// The lines about paying, printed under the totals: the payment terms as typed,
// then the seller's account for an amount to pay ("Bankverbindung: …"), or for
// an amount refunded the buyer's account it goes to ("IBAN für die Erstattung")
// or else the note that it is credited.
QStringList payment_lines(const InvoiceFields &invoice, const CompanyProfile &seller,
                          const PaintedTotals &totals);

// An IBAN in groups of four: "DE89 3704 0044 0532 0130 00".
QString grouped_iban(const QString &iban);

}  // namespace tarvello
