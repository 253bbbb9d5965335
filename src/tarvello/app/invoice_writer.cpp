// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/mainwindow.h"
#include "tarvello/store/company_settings.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>

#include <algorithm>

namespace tarvello {

namespace {

void select_fitted(QComboBox *box, int index) {
    box->setCurrentIndex(std::clamp(index, 0, std::max(0, box->count() - 1)));
}

}  // namespace

void MainWindow::_write_form(const InvoiceFields &invoice) {
    for (const auto &[key, widget] : _project_fields()) {
        _set_widget_text(widget, invoice.field(key));
    }
    // Entries saved before the seller's account was kept show the stored one, as they did.
    if (!invoice.has_field(InvoiceField::seller_iban)) {
        const CompanyProfile stored = read_company_profile(settings);
        seller_iban_edit->setText(stored.iban);
        seller_bic_edit->setText(stored.bic);
        seller_bank_edit->setText(stored.bank);
    }
    select_fitted(tax_mode_combo, invoice.tax_mode_index);
    select_fitted(invoice_type_combo, invoice.invoice_type_index);
    select_fitted(endpoint_scheme, invoice.endpoint_scheme_index);
    {
        // The seller fields just written are the invoice's own: the source's change
        // handler would refill or clear them.
        const QSignalBlocker quiet(seller_source_combo);
        select_fitted(seller_source_combo, invoice.seller_source_index);
    }
    const bool was_loading = _loading_items;
    _loading_items = true;
    // Nothing handles the cell changes of the fill: no need to report each of them.
    const QSignalBlocker quiet_rows(items_table);
    items_table->setRowCount(0);
    // All rows at once: the table and its header take a long invoice in one step.
    items_table->setRowCount(static_cast<int>(invoice.rows.size()));
    for (std::size_t index = 0; index < invoice.rows.size(); ++index) {
        _write_item_row(static_cast<int>(index), invoice.rows[index]);
    }
    _loading_items = was_loading;
    pdf_path = invoice.pdf_path;
    is_new_invoice = invoice.is_new_invoice;
}

}  // namespace tarvello
