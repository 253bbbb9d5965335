// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/invoice_fields.h"

#include "tarvello/core/tax_modes.h"

#include <array>

namespace tarvello {

// The table is built once and lives until the program ends, so the returned reference stays valid.
// The position in the enumeration is the index: a key out of order would give its neighbours the
// wrong names. A field added behind public_buyer also needs the array size changed, as that is
// taken from the last enumerator.
const QString &field_key(InvoiceField field) {
    // In the order of the enumeration, whose last field is public_buyer.
    static const std::array<QString, static_cast<std::size_t>(InvoiceField::public_buyer) + 1>
        keys = {
            QStringLiteral("invoice_number"),
            QStringLiteral("invoice_date"),
            QStringLiteral("service_date"),
            QStringLiteral("net"),
            QStringLiteral("vat_rate"),
            QStringLiteral("vat"),
            QStringLiteral("gross"),
            QStringLiteral("buyer_endpoint"),
            QStringLiteral("seller_name"),
            QStringLiteral("seller_address"),
            QStringLiteral("seller_tax"),
            QStringLiteral("seller_vat_id"),
            QStringLiteral("buyer_name"),
            QStringLiteral("buyer_address"),
            QStringLiteral("buyer_tax"),
            QStringLiteral("buyer_vat_id"),
            QStringLiteral("payment_terms"),
            QStringLiteral("due_date"),
            QStringLiteral("preceding_invoice_number"),
            QStringLiteral("preceding_invoice_date"),
            QStringLiteral("seller_iban"),
            QStringLiteral("seller_bic"),
            QStringLiteral("seller_bank"),
            QStringLiteral("buyer_reference"),
            QStringLiteral("seller_contact"),
            QStringLiteral("seller_phone"),
            QStringLiteral("seller_email"),
            QStringLiteral("seller_endpoint"),
            QStringLiteral("buyer_iban"),
            QStringLiteral("public_buyer"),
        };
    return keys[static_cast<std::size_t>(field)];
}

// Searches in order, so the first entry wins if a key occurs twice. An absent key and an empty
// text look the same here; has_field() tells them apart.
QString InvoiceFields::field(const QString &key) const {
    for (const auto &[name, text] : fields) {
        if (name == key) {
            return text;
        }
    }
    return {};
}

bool InvoiceFields::has_field(InvoiceField field) const {
    const QString &key = field_key(field);
    for (const auto &entry : fields) {
        if (entry.first == key) {
            return true;
        }
    }
    return false;
}

namespace {

// Shared by the invoice's and the row's mode, so both accept the same range of indices.
bool names_a_tax_mode(int index) { return index >= 0 && index < TAX_MODE_COUNT; }

}  // namespace

int InvoiceFields::invoice_tax_mode() const {
    // The stored index itself is left unchanged; an index outside the range only reads as
    // TAX_STANDARD.
    return names_a_tax_mode(tax_mode_index) ? tax_mode_index : TAX_STANDARD;
}

int InvoiceFields::invoice_type() const {
    // The range check lets callers use the result as an index even if the stored one is negative
    // or too high.
    return invoice_type_index >= 0 && invoice_type_index < INVOICE_TYPE_COUNT ? invoice_type_index
                                                                              : INVOICE_COMMERCIAL;
}

int InvoiceFields::row_tax_mode(const InvoiceRow &row) const {
    // A row mode that is unset or out of range, such as -1, falls back to the checked invoice mode
    // rather than to the raw index, so the result always names a mode.
    return row.tax_mode && names_a_tax_mode(*row.tax_mode) ? *row.tax_mode : invoice_tax_mode();
}

}  // namespace tarvello
