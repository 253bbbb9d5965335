// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/app/line_items.h"
#include "tarvello/app/mainwindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace tarvello {

namespace {

// Offers `labels` for choice; of equal labels the first record is always taken.
std::optional<int> chosen_index(Dialogs &dialogs, QWidget *parent, const QString &title,
                                const QString &label, const QStringList &labels) {
    const std::optional<QString> chosen = dialogs.item(parent, title, label, labels);
    if (!chosen) {
        return std::nullopt;
    }
    const auto index = labels.indexOf(*chosen);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

}  // namespace

void MainWindow::pick_customer_for_invoice() {
    const RecordList customers = _load_records(QStringLiteral("customers"));
    if (customers.empty()) {
        dialogs->information(this, QStringLiteral("Keine Kunden"),
                             QStringLiteral("Lege zuerst im Reiter 'Kunden' einen Kunden an."));
        return;
    }
    QStringList names;
    for (const Record &customer : customers) {
        names << (customer.contains(QStringLiteral("name")) ? customer.value(QStringLiteral("name"))
                                                            : QStringLiteral("Kunde"));
    }
    const std::optional<int> index =
        chosen_index(*dialogs, this, QStringLiteral("Kunde auswählen"),
                     QStringLiteral("Rechnungsempfänger:"), names);
    if (!index) {
        return;
    }
    const Record &customer = customers[*index];
    const QString email = customer.value(QStringLiteral("email"));
    buyer_name_edit->setPlainText(customer.value(QStringLiteral("name")));
    buyer_address_edit->setText(customer.value(QStringLiteral("address")));
    buyer_tax_edit->setText(customer.value(QStringLiteral("tax")));
    buyer_vat_id_edit->setText(customer.value(QStringLiteral("vat_id")));
    buyer_endpoint_edit->setText(email);
    endpoint_scheme->setCurrentIndex(email.isEmpty() ? 0 : 1);
    const QString payment = customer.value(QStringLiteral("payment"));
    if (!payment.isEmpty()) {
        payment_terms_edit->setText(payment);
    }
}

void MainWindow::pick_article_for_invoice() {
    const RecordList articles = _load_records(QStringLiteral("articles"));
    if (articles.empty()) {
        dialogs->information(this, QStringLiteral("Keine Artikel"),
                             QStringLiteral("Lege zuerst im Reiter 'Artikel' einen Artikel an."));
        return;
    }
    QStringList labels;
    for (const Record &article : articles) {
        const QString name = article.contains(QStringLiteral("name"))
                                 ? article.value(QStringLiteral("name"))
                                 : QStringLiteral("Artikel");
        labels << name + QStringLiteral(" – ") + article.value(QStringLiteral("price")) +
                      QStringLiteral(" € netto");
    }
    const std::optional<int> index =
        chosen_index(*dialogs, this, QStringLiteral("Artikel auswählen"),
                     QStringLiteral("Artikel/Leistung:"), labels);
    if (!index) {
        return;
    }
    const Record &article = articles[*index];

    add_item_row();
    const int row = items_table->rowCount() - 1;
    const QString extra = article.value(QStringLiteral("extra"));
    QString description = article.value(QStringLiteral("name"));
    if (!extra.isEmpty()) {
        description += QLatin1Char('\n') + extra;
    }
    _loading_items = true;
    _set_unit_combo(row, article.value(QStringLiteral("unit")));
    auto *description_item = new QTableWidgetItem(description);
    description_item->setData(Qt::UserRole, extra);
    items_table->setItem(row, COL_DESCRIPTION, description_item);
    items_table->setItem(row, COL_UNIT_PRICE,
                         new QTableWidgetItem(article.contains(QStringLiteral("price"))
                                                  ? article.value(QStringLiteral("price"))
                                                  : QStringLiteral("0,00")));
    _loading_items = false;
    _recalculate_position(row);
    _update_totals_from_items();
}

}  // namespace tarvello
