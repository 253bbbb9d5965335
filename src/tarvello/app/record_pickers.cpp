// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"
#include "tarvello/core/german_amount.h"
#include "tarvello/core/leitweg_id.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

#include <functional>

namespace tarvello {

namespace {

// Lets the user choose a stored customer or article from a dialog and copies it into the invoice
// being edited. Both pickers share one helper, which loads the records, reports an empty list and
// returns a copy of the chosen record; without a choice they return before touching the form. A
// customer fills the buyer fields and decides how the buyer is addressed electronically. An
// article is written into one row of the item table, after which that position and then the
// invoice totals are recalculated.
struct PickerTexts {
    QString kind, empty_title, empty_text, title, label;
};

// Reads the list afresh and offers one label per record. Of equal labels the
// first record is always taken, whichever of them was chosen.
std::optional<Record> picked_record(MainWindow &window, const PickerTexts &texts,
                                    const std::function<QString(const Record &)> &label_of) {
    const RecordList records = window._load_records(texts.kind);
    if (records.empty()) {
        window.dialogs->information(&window, texts.empty_title, texts.empty_text);
        return std::nullopt;
    }
    QStringList labels;
    for (const Record &record : records) {
        labels << label_of(record);
    }
    const std::optional<QString> chosen =
        window.dialogs->item(&window, texts.title, texts.label, labels);
    // Both no choice and a text that matches none of the labels end up as -1 and count as nothing
    // picked.
    const auto index = chosen ? labels.indexOf(*chosen) : -1;
    if (index < 0) {
        return std::nullopt;
    }
    // The labels were built one per record in the same order, so a label's index is also the
    // record's index.
    return records[std::size_t(index)];
}

// The text under `key`, or `fallback` when the record lacks the key.
QString value_or(const Record &record, const QString &key, const QString &fallback) {
    return record.contains(key) ? record.value(key) : fallback;
}

}  // namespace

void MainWindow::pick_customer_for_invoice() {
    const std::optional<Record> picked = picked_record(
        *this,
        {QStringLiteral("customers"), QStringLiteral("Keine Kunden"),
         QStringLiteral("Lege zuerst im Reiter 'Kunden' einen Kunden an."),
         QStringLiteral("Kunde auswählen"), QStringLiteral("Rechnungsempfänger:")},
        [](const Record &customer) {
            // The fallback stands in only for a missing key; a name stored as an empty text gives
            // an empty label.
            return value_or(customer, QStringLiteral("name"), QStringLiteral("Kunde"));
        });
    if (!picked) {
        return;
    }
    const Record &customer = *picked;
    const QString email = customer.value(QStringLiteral("email"));
    // A key the record lacks reads as an empty text and clears its field, so nothing of a
    // previously picked customer stays behind. The payment terms further down are the exception.
    buyer_name_edit->setPlainText(customer.value(QStringLiteral("name")));
    buyer_address_edit->setText(customer.value(QStringLiteral("address")));
    buyer_tax_edit->setText(customer.value(QStringLiteral("tax")));
    buyer_vat_id_edit->setText(customer.value(QStringLiteral("vat_id")));
    const QString reference = customer.value(QStringLiteral("buyer_reference"));
    buyer_reference_edit->setText(reference);
    // Only the exact mark is carried over; any other stored text clears the field.
    public_buyer_edit->setText(customer.value(QStringLiteral("public_buyer")) == PUBLIC_BUYER_MARK
                                   ? PUBLIC_BUYER_MARK
                                   : QString());
    buyer_iban_edit->setText(customer.value(QStringLiteral("iban")));
    // Without an e-mail address a public buyer is reached by its Leitweg-ID.
    const bool by_leitweg_id =
        email.isEmpty() && looks_like_leitweg_id(reference) && !leitweg_id_problem(reference);
    buyer_endpoint_edit->setText(by_leitweg_id ? reference : email);
    // The numbers are positions in the endpoint_scheme box and must follow its order: 3 goes with
    // a Leitweg-ID, 1 with an e-mail address, 0 with an empty endpoint. A customer with both an
    // e-mail address and a valid Leitweg-ID gets 1 and the e-mail address.
    endpoint_scheme->setCurrentIndex(by_leitweg_id ? 3 : email.isEmpty() ? 0 : 1);
    const QString payment = customer.value(QStringLiteral("payment"));
    // A customer without payment terms leaves those already in the form as they are.
    if (!payment.isEmpty()) {
        payment_terms_edit->setText(payment);
    }
}

void MainWindow::pick_article_for_invoice() {
    const std::optional<Record> picked = picked_record(
        *this,
        {QStringLiteral("articles"), QStringLiteral("Keine Artikel"),
         QStringLiteral("Lege zuerst im Reiter 'Artikel' einen Artikel an."),
         QStringLiteral("Artikel auswählen"), QStringLiteral("Artikel/Leistung:")},
        [](const Record &article) {
            return value_or(article, QStringLiteral("name"), QStringLiteral("Artikel")) +
                   QStringLiteral(" – ") + article.value(QStringLiteral("price")) +
                   QStringLiteral(" € netto");
        });
    if (!picked) {
        return;
    }
    const Record &article = *picked;

    // The article goes into a last row nobody has typed into yet (the one a new
    // invoice starts with), so that no empty position stays behind.
    int row = items_table->rowCount() - 1;
    // An empty table gives row -1, and the first test then keeps the cells from being read. An
    // amount that cannot be parsed counts as 1, so a row with unreadable text in a price cell is
    // treated as typed into and is not overwritten.
    const bool untouched =
        row >= 0 && _table_cell_text(row, COL_DESCRIPTION).trimmed().isEmpty() &&
        _to_decimal(_table_cell_text(row, COL_UNIT_PRICE)).value_or(1).is_zero() &&
        _to_decimal(_table_cell_text(row, COL_LINE_TOTAL)).value_or(1).is_zero();
    if (!untouched) {
        add_item_row();
        row = items_table->rowCount() - 1;
    }
    // An editor left open over the description would cover the article's text and,
    // once closed, write its own empty text back.
    const QModelIndex description_cell = items_table->model()->index(row, COL_DESCRIPTION);
    if (QWidget *editor = items_table->indexWidget(description_cell)) {
        Q_EMIT items_table->itemDelegateForIndex(description_cell)
            ->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    const QString extra = article.value(QStringLiteral("extra"));
    QString description = article.value(QStringLiteral("name"));
    if (!extra.isEmpty()) {
        description += QLatin1Char('\n') + extra;
    }
    InvoiceRow item;
    // The row's present cells are read first because the whole row is written back below. Columns
    // the article says nothing about thus keep their content, and the list is long enough to be
    // indexed by column.
    for (int column = 0; column < ITEM_COLUMN_COUNT; ++column) {
        item.cells << _table_cell_text(row, column);
    }
    item.cells[COL_UNIT] = article.value(QStringLiteral("unit"));
    item.cells[COL_DESCRIPTION] = description;
    // "0,00" is used only when the record has no price key; a price stored as an empty text stays
    // empty.
    item.cells[COL_UNIT_PRICE] = value_or(article, QStringLiteral("price"), QStringLiteral("0,00"));
    item.extra = extra;
    _write_item_row(row, item);
    // The order matters: the row has to hold the new unit price before its position is
    // recalculated, and the totals come last because they build on the positions.
    _recalculate_position(row);
    _update_totals_from_items();
}

}  // namespace tarvello
