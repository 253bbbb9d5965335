// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_maps.h"

#include "tarvello/core/decimal.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tarvello::testing {

using facturx::DataMap;

namespace {

// The result is dereferenced without a test, so the text must be a plain number with a decimal
// point, such as "35.88".
Decimal number(const QString &text) { return *Decimal::from_plain(text.toStdString()); }

// Halves are rounded away from zero and the decimals are filled up: 2.99 with six decimals becomes
// "2.990000".
QString fixed(const Decimal &value, int decimals) {
    return QString::fromStdString(value.to_fixed(decimals, Rounding::HalfAwayFromZero));
}

// The country is the same for every party. An empty tax number or VAT ID leaves its key out
// instead of storing an empty text, and expect_party relies on that when it asks contains().
DataMap party_map(const PartyCase &party) {
    DataMap map;
    map.insert(QStringLiteral("name"), party.name);
    map.insert(QStringLiteral("addr_l1"), party.street);
    map.insert(QStringLiteral("postcode"), party.postcode);
    map.insert(QStringLiteral("city"), party.city);
    map.insert(QStringLiteral("country_code"), QStringLiteral("DE"));
    if (!party.tax_number.isEmpty()) {
        map.insert(QStringLiteral("tax_identifier"), party.tax_number);
    }
    if (!party.vat_id.isEmpty()) {
        map.insert(QStringLiteral("vat_identifier"), party.vat_id);
    }
    return map;
}

}  // namespace

// Has both identifiers, so that a case can clear either one and still leave the seller with the
// other.
PartyCase default_seller() {
    return {QStringLiteral("Nordlicht Software GmbH"),
            QStringLiteral("Hafenstraße 12"),
            QStringLiteral("20457"),
            QStringLiteral("Hamburg"),
            QStringLiteral("27/123/45678"),
            QStringLiteral("DE123456789")};
}

PartyCase default_buyer() {
    return {QStringLiteral("Bäckerei Sonnenschein"),
            QStringLiteral("Marktplatz 3"),
            QStringLiteral("80331"),
            QStringLiteral("München"),
            QString(),
            QString()};
}

// Works the sums out from the lines, so a case states only quantities, line totals and the rate.
// The lines come first because the net sum, the VAT and the amount to pay all build on them.
DataMap invoice_map(const InvoiceCase &invoice) {
    Decimal net;
    DataMap::List lines;
    int id = 0;
    for (const LineCase &line : invoice.lines) {
        const Decimal total = number(line.total);
        net += total;
        DataMap map;
        map.insert(QStringLiteral("BT-126"), QString::number(++id));
        map.insert(QStringLiteral("BT-153"), line.name);
        // The net price is derived from the line total, not the other way round: 10.13 / 2.25
        // gives 4.502222. The quantity must therefore not be zero.
        map.insert(QStringLiteral("BT-146"), fixed(total.divided_by(number(line.quantity)), 6));
        map.insert(QStringLiteral("BT-129"), line.quantity);
        // The net price is for one unit, so the base quantity is 1.
        map.insert(QStringLiteral("BT-149"), QStringLiteral("1"));
        map.insert(QStringLiteral("BT-130"), line.unit);
        map.insert(QStringLiteral("BT-151"), QStringLiteral("S"));
        map.insert(QStringLiteral("BT-152"), invoice.rate);
        map.insert(QStringLiteral("BT-131"), fixed(total, 2));
        lines.push_back(map);
    }
    // VAT is worked out once on the net sum and not line by line, where roundings would add up:
    // 166.38 at 19 % is 31.6122, rounded to 31.61.
    const Decimal vat =
        (net * number(invoice.rate)).divided_by(100).rounded(2, Rounding::HalfAwayFromZero);
    DataMap breakdown;
    breakdown.insert(QStringLiteral("BT-116"), fixed(net, 2));
    breakdown.insert(QStringLiteral("BT-117"), fixed(vat, 2));
    breakdown.insert(QStringLiteral("BT-118"), QStringLiteral("S"));
    breakdown.insert(QStringLiteral("BT-119"), invoice.rate);

    DataMap map;
    map.insert(QStringLiteral("BT-1"), QStringLiteral("RE-2024-0042"));
    map.insert(QStringLiteral("BT-2"), QDate(2024, 3, 15));
    map.insert(QStringLiteral("BT-3"), QStringLiteral("380"));
    map.insert(QStringLiteral("BT-5"), QStringLiteral("EUR"));
    map.insert(QStringLiteral("BG-4"), party_map(invoice.seller));
    map.insert(QStringLiteral("BG-7"), party_map(invoice.buyer));
    // One breakdown is enough, since all lines share the category and the rate of the invoice.
    map.insert(QStringLiteral("BG-23"), DataMap::List{breakdown});
    // A given text replaces this sum alone; the other totals are still worked out from the lines.
    map.insert(QStringLiteral("BT-106"),
               invoice.line_sum_text.isEmpty() ? fixed(net, 2) : invoice.line_sum_text);
    map.insert(QStringLiteral("BT-109"), fixed(net, 2));
    map.insert(QStringLiteral("BT-110"), fixed(vat, 2));
    // The VAT is already rounded here, so the gross total is exactly the sum of the two amounts
    // written above it: 166.38 + 31.61 = 197.99.
    map.insert(QStringLiteral("BT-112"), fixed(net + vat, 2));
    // Nothing is paid in advance, so the amount due equals the gross total.
    map.insert(QStringLiteral("BT-115"), fixed(net + vat, 2));
    map.insert(QStringLiteral("BG-25"), lines);
    if (invoice.due_date) {
        map.insert(QStringLiteral("BT-9"), *invoice.due_date);
    }
    if (!invoice.payment_terms.isEmpty()) {
        map.insert(QStringLiteral("BT-20"), invoice.payment_terms);
    }
    map.insert(QStringLiteral("BT-72"), invoice.delivery_date);
    return map;
}

void write_plain_pdf(const QString &path, int pages, const QString &title) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setTitle(title);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The writer starts with its first page open; a new page before it would leave an empty
        // sheet at the front.
        if (page > 1) {
            writer.newPage();
        }
        painter.drawText(400, 800, QStringLiteral("Rechnung – Seite %1").arg(page));
    }
}

}  // namespace tarvello::testing
