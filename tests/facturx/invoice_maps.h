// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/facturx/data_map.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace tarvello::testing {

struct LineCase {
    QString quantity;  // as the map writes it: "1", "1.5"
    QString unit;      // UN/ECE code
    QString name;
    QString total;  // line total, two decimals
};

struct PartyCase {
    QString name;
    QString street;
    QString postcode;
    QString city;
    QString tax_number;  // empty: none
    QString vat_id;      // empty: none
};

PartyCase default_seller();
PartyCase default_buyer();

// An invoice in the terms of the data map; the sums, the VAT and the net
// prices are worked out from the lines as the preflight would.
struct InvoiceCase {
    QString label;
    QString rate = QStringLiteral("19");
    std::vector<LineCase> lines{{QStringLiteral("1"), QStringLiteral("C62"),
                                 QStringLiteral("Beratung"), QStringLiteral("100.00")}};
    PartyCase seller = default_seller();
    PartyCase buyer = default_buyer();
    std::optional<QDate> due_date = QDate(2024, 4, 14);
    QString payment_terms = QStringLiteral("Zahlbar innerhalb von 14 Tagen ohne Abzug.");
    QDate delivery_date = QDate(2024, 3, 11);
    // The sum of line net amounts as the map writes it; empty: worked out.
    QString line_sum_text;
};

facturx::DataMap invoice_map(const InvoiceCase &invoice);

// A plain PDF with `pages` pages of text, written by Qt.
void write_plain_pdf(const QString &path, int pages = 1, const QString &title = QString());

}  // namespace tarvello::testing
