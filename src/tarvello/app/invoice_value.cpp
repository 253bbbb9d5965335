// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QComboBox>
#include <QTableWidget>

namespace tarvello {

// Collects the whole form into one InvoiceFields value: the project fields as text, each table row
// as an InvoiceRow, then the combo indexes, the PDF path and the new-invoice flag.
InvoiceFields MainWindow::_read_form() const {
    InvoiceFields invoice;
    for (const auto &[key, widget] : _project_fields()) {
        invoice.fields.emplace_back(key, _widget_text(widget));
    }
    for (int row = 0; row < items_table->rowCount(); ++row) {
        InvoiceRow item;
        for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
            item.cells << _table_cell_text(row, column);
        }
        if (const QTableWidgetItem *description = items_table->item(row, COL_DESCRIPTION)) {
            item.extra = description->data(EXTRA_TEXT_ROLE).toString();
        }
        // A row written without a unit choice holds no unit item, so the missing item is how that
        // state survives a round trip through the table.
        item.has_unit_choice = items_table->item(row, COL_UNIT) != nullptr;
        // Rows that follow the invoice keep tax_mode unset, so they are not pinned to the rate
        // they show now.
        if (const QTableWidgetItem *rate = items_table->item(row, COL_TAX_MODE);
            rate != nullptr && !rate->data(FOLLOWS_INVOICE_ROLE).toBool()) {
            item.tax_mode = rate->data(TAX_MODE_ROLE).toInt();
        }
        invoice.rows.push_back(std::move(item));
    }
    invoice.tax_mode_index = tax_mode_combo->currentIndex();
    invoice.invoice_type_index = invoice_type_combo->currentIndex();
    invoice.endpoint_scheme_index = endpoint_scheme->currentIndex();
    invoice.seller_source_index = seller_source_combo->currentIndex();
    invoice.pdf_path = pdf_path;
    invoice.is_new_invoice = is_new_invoice;
    return invoice;
}

}  // namespace tarvello
