// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/einvoice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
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
    // From an e-invoice only: the VAT category code and the rate as "19.00%".
    QString vat_category;
    QString vat_rate;
};

// Values printed after their label in the text, which the window falls back
// on (labelled_values.h); found in the reader process with the rest.
struct LabelledValues {
    QString tax_number;
    QString vat_id;
    QString payment_terms;
    QString due_date;
};

// The result of one import: suggestions for the invoice form.
struct Extraction {
    explicit Extraction(QString text) : text(std::move(text)) {}

    QString text;
    QString invoice_number;
    QString invoice_date;
    QString service_date;
    // A service period as written ("01.05.2024 - 31.05.2024"), which the form
    // takes whole; service_date then holds its first day.
    QString service_period;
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
    LabelledValues labelled;
    // Filled from an e-invoice only.
    QString currency;
    QString seller_name;
    QString seller_address;
    QString buyer_vat_id;
    QString buyer_reference;
    QString iban;
    // The received e-invoice itself; the text recognition did not run then.
    std::optional<EInvoice> einvoice;
};

// A read the caller ended through ExtractionControl::cancelled:
// "Das Einlesen wurde abgebrochen."
class ExtractionCancelled : public ImportError {
public:
    using ImportError::ImportError;
};

// Lets a caller follow and end a running read. Both callbacks run on the
// calling thread, at least every 50 ms while the file is read (and between
// pages); an empty callback is not called.
struct ExtractionControl {
    std::function<bool()> cancelled;  // true ends the read
    std::function<void(int done, int total)>
        progress;  // pages (or parts) read; total 0 when unknown
};

// Reads the invoice file at `path`, choosing the reader by its extension.
// Throws ImportError (or the reader's error) with a German message, and
// ExtractionCancelled when `control` ends the read.
Extraction extract_invoice(const QString &path, const ExtractionControl &control);
Extraction extract_invoice(const QString &path);
// The same for a path given as the bytes the file system uses, so that a file
// name that is not UTF-8 opens.
Extraction extract_invoice_file(const QByteArray &native_path, const ExtractionControl &control);

}  // namespace tarvello::parser
