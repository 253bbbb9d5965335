// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/document_content.h"

namespace tarvello {

// Works out the texts that the page prints about the seller, the document's title and the paying.
// seller_profile lays the invoice's own seller fields over the stored profile. payment_lines takes
// such a profile and the finished totals, and asks refunds_buyer whether the amount goes to the
// buyer before it picks an account to name. Nothing is kept between calls, and the totals must be
// worked out first because their sign decides the wording.
CompanyProfile seller_profile(const InvoiceFields &invoice, const CompanyProfile &stored) {
    CompanyProfile seller = stored;
    seller.company_name = invoice.field(InvoiceField::seller_name).trimmed();
    seller.tax_number = invoice.field(InvoiceField::seller_tax).trimmed();
    seller.vat_id = invoice.field(InvoiceField::seller_vat_id).trimmed();
    seller.iban = invoice.field(InvoiceField::seller_iban).trimmed();
    seller.bic = invoice.field(InvoiceField::seller_bic).trimmed();
    seller.bank = invoice.field(InvoiceField::seller_bank).trimmed();
    const QString address = invoice.field(InvoiceField::seller_address).trimmed();
    // The invoice's address is one text, so the stored parts are joined the same way to compare
    // them. On a match the copied street, postal code and town stay as separate fields.
    const QString stored_address =
        join_non_empty({stored.street, company_town(stored), stored.country}, QStringLiteral(", "));
    if (address != stored_address) {
        QStringList parts = address.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QString &part : parts) {
            part = part.trimmed();
        }
        seller.street = parts.value(0);
        // For "Weg 1, 12345 Ort, Land" the town part is "12345 Ort" with its code inside, so the
        // stored code has to go.
        seller.postal_code.clear();
        seller.city = parts.value(1);
        // A third comma and what follows stay in the country, joined again; missing parts come out
        // empty.
        seller.country = parts.mid(2).join(QStringLiteral(", "));
    }
    return seller;
}

QString document_title(const InvoiceFields &invoice) {
    // The type serves as an index, so its values must follow the order of the type table.
    return invoice_types()[static_cast<std::size_t>(invoice.invoice_type())].label;
}

QString grouped_iban(const QString &iban) {
    QString compact = iban;
    // Spaces already typed are dropped first, so a grouped IBAN comes out unchanged; 22 characters
    // give five groups of four and a last one of two.
    compact.remove(QLatin1Char(' '));
    QStringList groups;
    for (qsizetype at = 0; at < compact.size(); at += 4) {
        groups << compact.mid(at, 4);
    }
    return groups.join(QLatin1Char(' '));
}

bool refunds_buyer(const InvoiceFields &invoice, const PaintedTotals &totals) {
    return invoice.invoice_type() == INVOICE_CREDIT_NOTE || totals.gross.is_negative();
}

QStringList payment_lines(const InvoiceFields &invoice, const CompanyProfile &seller,
                          const PaintedTotals &totals) {
    QStringList lines;
    const QString terms = invoice.field(InvoiceField::payment_terms).trimmed();
    if (!terms.isEmpty()) {
        lines << QStringLiteral("Zahlungsbedingungen: ") + terms;
    }
    if (refunds_buyer(invoice, totals)) {
        // A credit note's amounts are what the buyer gets; a reducing correction's are negative.
        const Decimal refund =
            invoice.invoice_type() == INVOICE_CREDIT_NOTE ? totals.gross : -totals.gross;
        // Only a credit note can get here with zero or less, since a correction of -119 has become
        // a refund of 119. The payment terms are then all that is printed.
        if (refund <= Decimal(0)) {
            return lines;
        }
        const QString amount = euro(refund);
        const QString account = invoice.field(InvoiceField::buyer_iban).trimmed();
        lines << (account.isEmpty()
                      ? QStringLiteral("Der Betrag von %1 wird Ihnen gutgeschrieben.").arg(amount)
                      : QStringLiteral("Der Betrag von %1 wird auf Ihr Konto IBAN %2 erstattet.")
                            .arg(amount, grouped_iban(account)));
    } else if (totals.gross > Decimal(0) && !seller.iban.isEmpty()) {
        // Reached for an amount above zero with a seller IBAN; a total of exactly zero names no
        // account. Bank and BIC are optional around the IBAN.
        QStringList account;
        if (!seller.bank.isEmpty()) {
            account << seller.bank;
        }
        account << QStringLiteral("IBAN ") + grouped_iban(seller.iban);
        if (!seller.bic.isEmpty()) {
            account << QStringLiteral("BIC ") + seller.bic;
        }
        lines << QStringLiteral("Bankverbindung: ") + account.join(QStringLiteral(" · "));
    }
    return lines;
}

}  // namespace tarvello
