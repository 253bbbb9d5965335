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
// The invoice data at the right of a created invoice: the lines with a value.
std::vector<DataLine> invoice_data_lines(const InvoiceFields &invoice);
// The three data lines of an imported document, always all three.
QStringList imported_data_lines(const InvoiceFields &invoice);

// The recipient address with every ";" on a line of its own.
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
};
PaintedRow painted_row(const InvoiceRow &row);
// The row's texts in column order, the description as its main text.
QStringList column_texts(const PaintedRow &row, bool with_discount);

// Net, VAT and gross from the readable line totals at the tax mode's rate.
struct PaintedTotals {
    Decimal net;
    Decimal rate;
    Decimal vat;
    Decimal gross;
};
PaintedTotals painted_totals(const InvoiceFields &invoice, const std::optional<TaxMode> &mode);

// The three totals lines as label and amount text; the VAT line names the rate.
std::vector<DataLine> totals_lines(const PaintedTotals &totals);

// The line under the totals that says why an invoice carries no VAT: the
// label of a tax mode with the rate 0, none otherwise.
std::optional<QString> tax_reason_line(const std::optional<TaxMode> &mode);

// An amount as printed: "1.234,56 €".
QString euro(const Decimal &amount);

}  // namespace tarvello
