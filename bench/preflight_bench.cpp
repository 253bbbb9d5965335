// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preflight of an invoice with 10 and with 1,000 positions: all checks and
// the data map. Its time should grow with the number of positions, no faster.
#include "tarvello/zugferd_export/preflight.h"

#include <benchmark/benchmark.h>

namespace {

using tarvello::Decimal;
using tarvello::InvoiceFields;
using tarvello::InvoiceRow;

// Positions of 2,5 hours at 33,33 € (line total 83,33; price 33.332000) each,
// with the totals the form would show for them.
InvoiceFields invoice_with(int positions) {
    InvoiceFields invoice;
    const Decimal net = Decimal(8333, -2) * Decimal(positions);
    const Decimal vat = (net * Decimal(19, -2)).rounded(2, tarvello::Rounding::HalfAwayFromZero);
    const auto text = [](const Decimal &value) { return QString::fromStdString(value.to_plain()); };
    invoice.fields = {
        {QStringLiteral("invoice_number"), QStringLiteral("RE-2024-001")},
        {QStringLiteral("invoice_date"), QStringLiteral("15.03.2024")},
        {QStringLiteral("service_date"), QStringLiteral("14.03.2024")},
        {QStringLiteral("net"), text(net)},
        {QStringLiteral("vat_rate"), QStringLiteral("19")},
        {QStringLiteral("vat"), text(vat)},
        {QStringLiteral("gross"), text(net + vat)},
        {QStringLiteral("buyer_endpoint"), QString()},
        {QStringLiteral("seller_name"), QStringLiteral("Muster GmbH")},
        {QStringLiteral("seller_address"),
         QStringLiteral("Musterweg 4, 12345 Musterstadt, Deutschland")},
        {QStringLiteral("seller_tax"), QStringLiteral("12/345/67890")},
        {QStringLiteral("seller_vat_id"), QStringLiteral("DE123456789")},
        {QStringLiteral("buyer_name"), QStringLiteral("Kunde AG")},
        {QStringLiteral("buyer_address"), QStringLiteral("Kundenstraße 1\n54321 Kundenstadt")},
        {QStringLiteral("buyer_tax"), QString()},
        {QStringLiteral("buyer_vat_id"), QStringLiteral("DE987654321")},
        {QStringLiteral("payment_terms"), QStringLiteral("Zahlbar innerhalb von 14 Tagen")},
        {QStringLiteral("due_date"), QStringLiteral("29.03.2024")},
    };
    for (int row = 0; row < positions; ++row) {
        InvoiceRow item;
        item.cells = {QString::number(row + 1), QStringLiteral("2,5"),   QStringLiteral("Std."),
                      QStringLiteral("Montage"),  QStringLiteral("33,33"), QStringLiteral("0 %"),
                      QStringLiteral("83,33")};
        invoice.rows.push_back(item);
    }
    return invoice;
}

void BM_Preflight(benchmark::State &state) {
    const InvoiceFields invoice = invoice_with(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tarvello::zugferd_export::validate_zugferd_data(invoice));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Preflight)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
