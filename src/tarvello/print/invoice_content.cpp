// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_content.h"

#include "tarvello/core/german_amount.h"

#include <algorithm>

namespace tarvello {

namespace {

// A line "label value" that is left out, label included, when the value is empty.
void add_labelled(QStringList &lines, const QString &label, const QString &value) {
    if (!value.isEmpty()) {
        lines << label + value;
    }
}

Decimal amount_or_zero(const QString &text) { return _to_decimal(text).value_or(Decimal(0)); }

}  // namespace

QString euro(const Decimal &amount) { return _money(amount) + QStringLiteral(" €"); }

QString sender_line(const CompanyProfile &profile) {
    return join_non_empty(
        {profile.company_name, profile.street, company_town(profile), profile.country},
        QStringLiteral(" · "));
}

std::array<QStringList, 3> footer_blocks(const CompanyProfile &profile) {
    std::array<QStringList, 3> blocks;
    for (const QString &line :
         {profile.company_name, profile.street, company_town(profile), profile.country}) {
        add_labelled(blocks[0], QString(), line);
    }
    add_labelled(blocks[1], QString(), profile.email);
    add_labelled(blocks[1], QString(), profile.phone);
    add_labelled(blocks[1], QStringLiteral("USt-IdNr.: "), profile.vat_id);
    add_labelled(blocks[1], QStringLiteral("Steuernummer: "), profile.tax_number);
    add_labelled(blocks[2], QString(), profile.bank);
    add_labelled(blocks[2], QStringLiteral("IBAN: "), profile.iban);
    add_labelled(blocks[2], QStringLiteral("BIC: "), profile.bic);
    return blocks;
}

std::vector<DataLine> invoice_data_lines(const InvoiceFields &invoice) {
    const std::vector<DataLine> all = {
        {QStringLiteral("Rechnungsnummer:"), invoice.field(InvoiceField::invoice_number)},
        {QStringLiteral("Rechnungsdatum:"), invoice.field(InvoiceField::invoice_date)},
        {QStringLiteral("Leistungszeitraum:"), invoice.field(InvoiceField::service_date)},
        {QStringLiteral("Fällig am:"), invoice.field(InvoiceField::due_date)},
    };
    std::vector<DataLine> written;
    std::copy_if(all.begin(), all.end(), std::back_inserter(written),
                 [](const DataLine &line) { return !line.value.isEmpty(); });
    return written;
}

QStringList imported_data_lines(const InvoiceFields &invoice) {
    return {
        QStringLiteral("Rechnungsnummer: ") + invoice.field(InvoiceField::invoice_number),
        QStringLiteral("Rechnungsdatum: ") + invoice.field(InvoiceField::invoice_date),
        QStringLiteral("Leistungsdatum / Zeitraum: ") + invoice.field(InvoiceField::service_date),
    };
}

QString recipient_address(const InvoiceFields &invoice) {
    return invoice.field(InvoiceField::buyer_address).replace(QLatin1Char(';'), QLatin1Char('\n'));
}

DescriptionParts split_description(const QString &description, const QString &extra) {
    const QString trimmed = extra.trimmed();
    const QString ending = QLatin1Char('\n') + trimmed;
    if (!trimmed.isEmpty() && description.endsWith(ending)) {
        return {description.left(description.size() - ending.size()), trimmed};
    }
    return {description, QString()};
}

bool shows_discount_column(const InvoiceFields &invoice) {
    if (!invoice.created_in_program()) {
        return false;
    }
    return std::any_of(invoice.rows.begin(), invoice.rows.end(), [](const InvoiceRow &row) {
        return amount_or_zero(row.cell(COL_DISCOUNT)) > Decimal(0);
    });
}

bool is_empty_row(const InvoiceRow &row) {
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        if (!row.cell(column).isEmpty()) {
            return false;
        }
    }
    return true;
}

PaintedRow painted_row(const InvoiceRow &row) {
    const Decimal discount = amount_or_zero(row.cell(COL_DISCOUNT));
    return {
        row.cell(COL_POSITION),
        row.cell(COL_QUANTITY),
        row.cell(COL_UNIT),
        split_description(row.cell(COL_DESCRIPTION), row.extra),
        euro(amount_or_zero(row.cell(COL_UNIT_PRICE))),
        discount.is_zero() ? QStringLiteral("—") : _money(discount) + QStringLiteral(" %"),
        euro(amount_or_zero(row.cell(COL_LINE_TOTAL))),
    };
}

QStringList column_texts(const PaintedRow &row, bool with_discount) {
    QStringList texts = {row.position, row.quantity, row.unit, row.description.main,
                         row.unit_price};
    if (with_discount) {
        texts << row.discount;
    }
    texts << row.line_total;
    return texts;
}

PaintedTotals painted_totals(const InvoiceFields &invoice, const std::optional<TaxMode> &mode) {
    Decimal sum(0);
    for (const InvoiceRow &row : invoice.rows) {
        if (!is_empty_row(row)) {
            sum += _to_decimal(row.cell(COL_LINE_TOTAL)).value_or(Decimal(0));
        }
    }
    PaintedTotals totals;
    totals.net = sum.rounded(2, Rounding::HalfAwayFromZero);
    totals.rate = mode ? rate_in_label(mode->label) : Decimal(0);
    totals.vat =
        (totals.net * totals.rate).divided_by(Decimal(100)).rounded(2, Rounding::HalfAwayFromZero);
    totals.gross = totals.net + totals.vat;
    return totals;
}

std::vector<DataLine> totals_lines(const PaintedTotals &totals) {
    const QString rate =
        QString::fromStdString(totals.rate.to_plain()).replace(QLatin1Char('.'), QLatin1Char(','));
    return {
        {QStringLiteral("Nettobetrag"), euro(totals.net)},
        {QStringLiteral("Umsatzsteuer ") + rate + QStringLiteral(" %"), euro(totals.vat)},
        {QStringLiteral("Gesamtbetrag"), euro(totals.gross)},
    };
}

std::optional<QString> tax_reason_line(const std::optional<TaxMode> &mode) {
    if (!mode || !rate_in_label(mode->label).is_zero()) {
        return std::nullopt;
    }
    return mode->label;
}

}  // namespace tarvello
