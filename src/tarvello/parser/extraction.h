// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace tarvello::parser {

// A file the import cannot read; what() is the German text for the user.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One recognised invoice line. Everything is text as the document has it.
struct InvoiceItem {
    QString position;
    QString quantity;
    QString unit;
    QString description;
    QString unit_price;
    QString line_total;
    QString discount;
    QString kind = QStringLiteral("service");  // or "adjustment" for a deduction
};

// The result of one import: suggestions for the invoice form.
struct Extraction {
    explicit Extraction(QString text) : text(std::move(text)) {}

    QString text;
    QString invoice_number;
    QString invoice_date;
    QString service_date;
    QString net_total;
    QString vat_rate;
    QString vat_amount;
    QString gross_total;
    QString buyer_name;
    QString buyer_address;
    QString payment_terms;
    QString due_date;
    QList<InvoiceItem> items;
    QStringList notes;
};

// Reads the invoice file at `path`, choosing the reader by its extension.
// Throws ImportError (or the reader's error) with a German message.
Extraction extract_invoice(const QString &path);

}  // namespace tarvello::parser
