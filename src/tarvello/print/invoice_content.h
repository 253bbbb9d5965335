// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the painted invoice says, worked out from the invoice value and the
// company profile without a painter: the texts of the head, the cells of each
// position, the totals and the footer.

#include "tarvello/core/company_profile.h"
#include "tarvello/core/decimal.h"
#include "tarvello/core/invoice_fields.h"
#include "tarvello/core/tax_modes.h"
#include "tarvello/core/vat_breakdown.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace tarvello {

// The sender line above the address: name, street, postal code and city, country.
QString sender_line(const CompanyProfile &profile);

// The footer's address, contact and bank blocks; empty values leave their line out.
std::array<QStringList, 3> footer_blocks(const CompanyProfile &profile);

// Label and value of a line of invoice data.
struct DataLine {
    QString label;
    QString value;
};
// The invoice a credit note or correction refers to ("RE-1 vom 15.03.2024"); empty otherwise.
QString preceding_invoice_text(const InvoiceFields &invoice);
// The invoice data at the right of a created invoice: the lines with a value.
std::vector<DataLine> invoice_data_lines(const InvoiceFields &invoice);
// The three data lines of an imported document, always all three.
QStringList imported_data_lines(const InvoiceFields &invoice);

// The recipient address with every ";" on a line of its own, and the buyer's VAT
// id under it when a position is taxed by reverse charge or is an
// intra-community supply, where the law wants it on the invoice.
QString recipient_address(const InvoiceFields &invoice);

// A description split into the item name and the extra text printed under it.
// The extra text counts only while the description still ends with it.
struct DescriptionParts {
    QString main;
    QString extra;  // empty: none
};
DescriptionParts split_description(const QString &description, const QString &extra);

// A created invoice gets the discount column when some row has a discount above 0.
bool shows_discount_column(const InvoiceFields &invoice);

// A row of seven empty texts is not printed.
bool is_empty_row(const InvoiceRow &row);

// The printed texts of one position's columns, in table order; with the
// discount column "Rabatt" is "10,00 %" or "—".
struct PaintedRow {
    QString position;
    QString quantity;
    QString unit;
    DescriptionParts description;
    QString unit_price;
    QString discount;
    QString line_total;
    // The row's rate, shown beside others ("7 %", "0 % (§ 4)"); filled by painted_rate.
    QString rate;
};
PaintedRow painted_row(const InvoiceRow &row);
// The row's texts in column order, the description as its main text.
QStringList column_texts(const PaintedRow &row, bool with_discount, bool with_rate = false);

// The rate a row is printed with: its own mode's short label, or that of the
// invoice's mode `mode` for a row taxed as the invoice.
QString painted_rate(const InvoiceFields &invoice, const InvoiceRow &row,
                     const std::optional<TaxMode> &mode);

// Net, VAT and gross from the readable line totals, with the VAT per category
// and rate: rows taxed as the invoice at the rate of `mode`, the invoice's tax
// mode, the others at their own mode's rate.
struct PaintedTotals {
    Decimal net;
    // The rate of `mode`, which names the VAT line when no position has a rate of its own.
    Decimal rate;
    std::vector<VatGroup> groups;
    Decimal vat;
    Decimal gross;
};
PaintedTotals painted_totals(const InvoiceFields &invoice, const std::optional<TaxMode> &mode);

// The totals lines as label and amount text: the net amount, one VAT line per
// rate ("Umsatzsteuer 19 %", or "Umsatzsteuer 7 % auf 200,00 €" beside others), the gross.
std::vector<DataLine> totals_lines(const PaintedTotals &totals);

// Positions at more than one rate get a rate column, so that each line says its rate.
bool shows_rate_column(const PaintedTotals &totals);

// The line under the totals that says why an invoice carries no VAT: the
// label of a tax mode with the rate 0, none otherwise.
std::optional<QString> tax_reason_line(const std::optional<TaxMode> &mode);

// The lines under the totals: why positions carry no VAT, one per tax mode at
// the rate 0 among the printed positions (the invoice's mode when it has none).
QStringList tax_reason_lines(const InvoiceFields &invoice, const std::optional<TaxMode> &mode);

// An amount as printed: "1.234,56 €".
QString euro(const Decimal &amount);

}  // namespace tarvello
