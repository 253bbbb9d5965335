// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/print/invoice_content.h"

#include "tarvello/core/german_amount.h"

#include <algorithm>
#include <set>

namespace tarvello {

namespace {

// A line "label value" that is left out, label included, when the value is empty.
void add_labelled(QStringList &lines, const QString &label, const QString &value) {
    if (!value.isEmpty()) {
        lines << label + value;
    }
}

// Text that is no readable amount counts as zero, so a half-typed cell still gives a printable
// row.
Decimal amount_or_zero(const QString &text) { return _to_decimal(text).value_or(Decimal(0)); }

}  // namespace

QString euro(const Decimal &amount) { return _money(amount) + QStringLiteral(" €"); }

QString sender_line(const CompanyProfile &profile) {
    return join_non_empty(
        {profile.company_name, profile.street, company_town(profile), profile.country},
        QStringLiteral(" · "));
}

// Empty values take no line, so those after them move up. The blocks hold at most four, four and
// three lines, which fills the 48 pixels that footer_line has above the frame's bottom at 12 a
// line.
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

// The invoice a credit note or correction refers to: "RE-1 vom 15.03.2024".
QString preceding_invoice_text(const InvoiceFields &invoice) {
    // A commercial invoice refers to no other, even if the fields still hold a number.
    if (invoice.invoice_type() == INVOICE_COMMERCIAL) {
        return {};
    }
    const QString number = invoice.field(InvoiceField::preceding_invoice_number).trimmed();
    const QString date = invoice.field(InvoiceField::preceding_invoice_date).trimmed();
    // A date without a number gives an empty text, because the number is returned as it is;
    // invoice_data_lines then drops the whole line.
    return date.isEmpty() || number.isEmpty() ? number : number + QStringLiteral(" vom ") + date;
}

std::vector<DataLine> invoice_data_lines(const InvoiceFields &invoice) {
    const std::vector<DataLine> all = {
        {QStringLiteral("Rechnungsnummer:"), invoice.field(InvoiceField::invoice_number)},
        {QStringLiteral("Rechnungsdatum:"), invoice.field(InvoiceField::invoice_date)},
        {QStringLiteral("Bezugsrechnung:"), preceding_invoice_text(invoice)},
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

namespace {

// The tax modes of the positions that are printed, in the order of the box.
std::set<int> printed_tax_modes(const InvoiceFields &invoice) {
    std::set<int> modes;
    for (const InvoiceRow &row : invoice.rows) {
        // Blank rows are not printed, so their tax mode must not bring in a VAT id or a reason
        // line.
        if (!is_empty_row(row)) {
            modes.insert(invoice.row_tax_mode(row));
        }
    }
    return modes;
}

}  // namespace

QString recipient_address(const InvoiceFields &invoice) {
    QString address =
        invoice.field(InvoiceField::buyer_address).replace(QLatin1Char(';'), QLatin1Char('\n'));
    const QString vat_id = invoice.field(InvoiceField::buyer_vat_id).trimmed();
    const std::set<int> modes = printed_tax_modes(invoice);
    const bool named = modes.count(TAX_REVERSE_CHARGE) ||
                       modes.count(TAX_CONSTRUCTION_REVERSE_CHARGE) ||
                       modes.count(TAX_INTRA_COMMUNITY);
    // One printed position in one of these modes is enough. Without a VAT id the label is left out
    // too.
    if (named && !vat_id.isEmpty()) {
        address += QStringLiteral("\nUSt-IdNr.: ") + vat_id;
    }
    return address;
}

DescriptionParts split_description(const QString &description, const QString &extra) {
    const QString trimmed = extra.trimmed();
    // The line break belongs to the ending, so an extra text that merely matches the tail of the
    // last line is not cut off. "Beratung\nvor Ort" with the extra "vor Ort" gives "Beratung" and
    // "vor Ort".
    const QString ending = QLatin1Char('\n') + trimmed;
    if (!trimmed.isEmpty() && description.endsWith(ending)) {
        return {description.left(description.size() - ending.size()), trimmed};
    }
    // Once the description has been edited at its end, it is printed whole as the main text and
    // the extra is dropped, so nothing appears twice.
    return {description, QString()};
}

bool shows_discount_column(const InvoiceFields &invoice) {
    // An imported document gets no discount column, whatever its rows hold.
    if (!invoice.created_in_program()) {
        return false;
    }
    return std::any_of(invoice.rows.begin(), invoice.rows.end(), [](const InvoiceRow &row) {
        return amount_or_zero(row.cell(COL_DISCOUNT)) > Decimal(0);
    });
}

bool is_empty_row(const InvoiceRow &row) {
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        // The cells are not trimmed, so a single space makes the row count as filled and it is
        // printed.
        if (!row.cell(column).isEmpty()) {
            return false;
        }
    }
    return true;
}

PaintedRow painted_row(const InvoiceRow &row) {
    const Decimal discount = amount_or_zero(row.cell(COL_DISCOUNT));
    // The values follow the field order of PaintedRow, where the line total stands before the
    // rate. The rate stays empty here because it depends on the invoice, which this function does
    // not get; painted_rate supplies it.
    return {
        row.cell(COL_POSITION),
        row.cell(COL_QUANTITY),
        row.cell(COL_UNIT),
        split_description(row.cell(COL_DESCRIPTION), row.extra),
        _price(amount_or_zero(row.cell(COL_UNIT_PRICE))) + QStringLiteral(" €"),
        discount.is_zero() ? QStringLiteral("—") : _money(discount) + QStringLiteral(" %"),
        euro(amount_or_zero(row.cell(COL_LINE_TOTAL))),
        QString(),
    };
}

// The order has to match table_columns, called with the same two flags: the discount follows the
// unit price, and the rate comes just before the line total. Otherwise texts land under the wrong
// heading.
QStringList column_texts(const PaintedRow &row, bool with_discount, bool with_rate) {
    QStringList texts = {row.position, row.quantity, row.unit, row.description.main,
                         row.unit_price};
    if (with_discount) {
        texts << row.discount;
    }
    if (with_rate) {
        texts << row.rate;
    }
    texts << row.line_total;
    return texts;
}

QString painted_rate(const InvoiceFields &invoice, const InvoiceRow &row,
                     const std::optional<TaxMode> &mode) {
    // A row with a mode of its own takes the short label from the default table, with the mode as
    // index; `mode` plays no part for it.
    if (!invoice.follows_invoice_tax_mode(row)) {
        return default_tax_modes()[static_cast<std::size_t>(invoice.row_tax_mode(row))].short_label;
    }
    // An invoice without a mode is taxed at 0 in painted_totals, and the row says the same.
    if (!mode) {
        return QStringLiteral("0 %");
    }
    // A mode without a short label gets its text from the rate read out of its full label, for
    // example "19 %".
    return mode->short_label.isEmpty()
               ? german_rate(rate_in_label(mode->label)) + QStringLiteral(" %")
               : mode->short_label;
}

PaintedTotals painted_totals(const InvoiceFields &invoice, const std::optional<TaxMode> &mode) {
    const std::vector<TaxMode> modes = default_tax_modes();
    PaintedTotals totals;
    // The rate is read from the label's text, so the wording of a label decides the tax that is
    // worked out.
    totals.rate = mode ? rate_in_label(mode->label) : Decimal(0);
    std::vector<TaxedLine> lines;
    for (const InvoiceRow &row : invoice.rows) {
        if (is_empty_row(row)) {
            continue;
        }
        const int row_mode = invoice.row_tax_mode(row);
        // Rows that follow the invoice use the rate of the passed `mode`; the others look theirs
        // up in the default table by their mode number.
        const Decimal rate = invoice.follows_invoice_tax_mode(row)
                                 ? totals.rate
                                 : rate_in_label(modes[static_cast<std::size_t>(row_mode)].label);
        // An unreadable line total enters as zero, the same amount painted_row prints for it.
        lines.push_back(
            {row_mode, rate, _to_decimal(row.cell(COL_LINE_TOTAL)).value_or(Decimal(0))});
    }
    totals.groups = vat_breakdown(lines, modes);
    const BreakdownSums sums = breakdown_sums(totals.groups);
    // Net is rounded before the gross is formed, so the gross builds on the printed net and not on
    // a longer sum. Half cents go away from zero: 10.005 becomes 10.01 and -10.005 becomes -10.01,
    // so a correction mirrors its invoice.
    totals.net = sums.net.rounded(2, Rounding::HalfAwayFromZero);
    totals.vat = sums.vat;
    totals.gross = totals.net + totals.vat;
    return totals;
}

std::vector<DataLine> totals_lines(const PaintedTotals &totals) {
    std::vector<DataLine> lines = {{QStringLiteral("Nettobetrag"), euro(totals.net)}};
    // With one group the net line above already is its base, so the VAT line names the rate alone.
    // With no printed rows there is no group, and the invoice's own rate names the line.
    if (totals.groups.size() <= 1) {
        const Decimal rate = totals.groups.empty() ? totals.rate : totals.groups.front().rate;
        lines.push_back({QStringLiteral("Umsatzsteuer ") + german_rate(rate) + QStringLiteral(" %"),
                         euro(totals.vat)});
    } else {
        // Each group states its base, as the net line only shows their sum: 100 at 19 % and 200 at
        // 7 % give VAT lines of 19,00 € and 14,00 € under a net of 300,00 €.
        for (const VatGroup &group : totals.groups) {
            lines.push_back({QStringLiteral("Umsatzsteuer %1 % auf %2")
                                 .arg(german_rate(group.rate), euro(group.net)),
                             euro(group.vat)});
        }
    }
    lines.push_back({QStringLiteral("Gesamtbetrag"), euro(totals.gross)});
    return lines;
}

// The same test makes totals_lines write one VAT line per group, so the column and those lines
// appear together.
bool shows_rate_column(const PaintedTotals &totals) { return totals.groups.size() > 1; }

std::optional<QString> tax_reason_line(const std::optional<TaxMode> &mode) {
    // The label itself is the printed reason, so it is handed back only if the rate read from it
    // is zero.
    if (!mode || !rate_in_label(mode->label).is_zero()) {
        return std::nullopt;
    }
    return mode->label;
}

QStringList tax_reason_lines(const InvoiceFields &invoice, const std::optional<TaxMode> &mode) {
    const std::set<int> printed = printed_tax_modes(invoice);
    // With no printed position there are no row modes to ask, so the invoice's mode alone decides.
    if (printed.empty()) {
        const std::optional<QString> reason = tax_reason_line(mode);
        return reason ? QStringList{*reason} : QStringList();
    }
    const std::vector<TaxMode> modes = default_tax_modes();
    QStringList reasons;
    for (const int row_mode : printed) {
        // For the invoice's own mode the passed `mode` is used, as its label may differ from the
        // default table's entry with the same number.
        const std::optional<QString> reason = tax_reason_line(
            row_mode == invoice.invoice_tax_mode() ? mode
                                                   : modes[static_cast<std::size_t>(row_mode)]);
        // Modes are distinct in the set but their labels need not be, so equal texts are printed
        // once, at their first place in ascending mode order.
        if (reason && !reasons.contains(*reason)) {
            reasons << *reason;
        }
    }
    return reasons;
}

}  // namespace tarvello
