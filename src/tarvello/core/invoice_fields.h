// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/core/invoice_types.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace tarvello {

// The invoice's fields, in the order of the form's field table (and of the
// archive's files). field_key() gives the key each is stored under.
enum class InvoiceField {
    invoice_number,
    invoice_date,
    service_date,
    net,
    vat_rate,
    vat,
    gross,
    buyer_endpoint,
    seller_name,
    seller_address,
    seller_tax,
    seller_vat_id,
    buyer_name,
    buyer_address,
    buyer_tax,
    buyer_vat_id,
    payment_terms,
    due_date,
    // Added later, so they stand after the older keys in the archive's files.
    preceding_invoice_number,
    preceding_invoice_date,
    seller_iban,
    seller_bic,
    seller_bank,
    buyer_reference,
    seller_contact,
    seller_phone,
    seller_email,
    seller_endpoint,
    buyer_iban,
    public_buyer,
};

// The stored key of a field, e.g. "invoice_number".
const QString &field_key(InvoiceField field);

// The text of the field public_buyer (and of a customer's mark) for a public buyer.
inline const QString PUBLIC_BUYER_MARK = QStringLiteral("ja");

// Columns of the line-item table.
enum ItemColumn {
    COL_POSITION = 0,
    COL_QUANTITY = 1,
    COL_UNIT = 2,
    COL_DESCRIPTION = 3,
    COL_UNIT_PRICE = 4,
    COL_DISCOUNT = 5,
    COL_LINE_TOTAL = 6,
    ITEM_COLUMN_COUNT = 7,
};

// One row of the line-item table as text.
struct InvoiceRow {
    // The seven cells as the table shows them: "Pos.", "Menge", "Einheit" (the
    // text of the unit choice), "Beschreibung", "Einzelpreis", "Rabatt", "Gesamt".
    QStringList cells;
    // The description's extra text (an article's second line), or empty.
    QString extra;
    // False for a row without a unit choice, such as the import's placeholder row.
    bool has_unit_choice = true;
    // The row's own tax mode; none: the invoice's ("Besteuerung").
    std::optional<int> tax_mode;

    QString cell(int column) const { return column < cells.size() ? cells.at(column) : QString(); }
};

// A plain copy of the invoice in the form, read in one place by the window and
// handed to the preflight, the painter, the archive and the export.
struct InvoiceFields {
    // The invoice field table's keys in their order (invoice_number … due_date)
    // with the texts the widgets hold, untrimmed; the invoice date as dd.MM.yyyy.
    std::vector<std::pair<QString, QString>> fields;
    std::vector<InvoiceRow> rows;
    int tax_mode_index = 0;
    // The kind of document ("Rechnungsart"), by its place in invoice_types().
    int invoice_type_index = INVOICE_COMMERCIAL;
    int endpoint_scheme_index = 0;
    // 0 "Dokument", 1 "Gespeicherte Firmendaten".
    int seller_source_index = 0;
    // The file the invoice was imported from, if any.
    std::optional<QString> pdf_path;
    bool is_new_invoice = true;

    // The text of a field; empty when the key is absent.
    QString field(const QString &key) const;
    QString field(InvoiceField field) const { return this->field(field_key(field)); }
    // The tax mode a row is taxed by: its own when it names one of the nine,
    // otherwise the invoice's.
    int row_tax_mode(const InvoiceRow &row) const;
    // Whether the row is taxed as the invoice is, so that the rate field applies to it.
    bool follows_invoice_tax_mode(const InvoiceRow &row) const {
        return row_tax_mode(row) == invoice_tax_mode();
    }
    // The invoice's tax mode, 0 when the stored index names none of the nine.
    int invoice_tax_mode() const;
    // The kind of document, INVOICE_COMMERCIAL when the stored index names none.
    int invoice_type() const;
    // Whether the invoice holds the field at all (entries saved before it was added lack it).
    bool has_field(InvoiceField field) const;
    // Created in the program: new, or without a source file.
    bool created_in_program() const { return is_new_invoice || !pdf_path.has_value(); }
};

}  // namespace tarvello
