// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preflight of an invoice with 10 and with 1,000 positions: all checks and
// the data map; and its XRechnung, checked and written as XML. Their time should
// grow with the number of positions, no faster.
#include "invoice_builder.h"
#include "tarvello/zugferd_export/preflight.h"
#include "tarvello/zugferd_export/xrechnung.h"
#include "tarvello/zugferd_export/zugferd_pdf.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using tarvello::Decimal;
using tarvello::InvoiceFields;
using tarvello::InvoiceRow;
using tarvello::testing::valid_invoice;
using tarvello::testing::with;

// Positions of 2,5 hours at 33,33 € (line total 83,33; price 33.332000) each,
// with the totals the form would show for them.
InvoiceFields invoice_with(int positions) {
    // Net is the sum of line totals already rounded to cents, not of the exact products: 10
    // positions give 10 × 83.33 = 833.30, where 2.5 × 33.33 = 83.325 unrounded would give 833.25.
    const Decimal net = Decimal(8333, -2) * Decimal(positions);
    // VAT is rounded once, on the whole net: 833.30 × 0.19 = 158.327 becomes 158.33, so gross is
    // 991.63.
    const Decimal vat = (net * Decimal(19, -2)).rounded(2, tarvello::Rounding::HalfAwayFromZero);
    const std::string net_text = net.to_plain();
    const std::string vat_text = vat.to_plain();
    const std::string gross_text = (net + vat).to_plain();
    // The c_str() pointers stay valid through this call because the three texts are named locals.
    InvoiceFields invoice =
        with(valid_invoice(),
             {{"net", net_text.c_str()}, {"vat", vat_text.c_str()}, {"gross", gross_text.c_str()}});
    // The template's own rows must go, or the rows would no longer add up to the totals set above.
    invoice.rows.clear();
    for (int row = 0; row < positions; ++row) {
        InvoiceRow item;
        item.cells = {QString::number(row + 1),  QStringLiteral("2,5"),   QStringLiteral("Std."),
                      QStringLiteral("Montage"), QStringLiteral("33,33"), QStringLiteral("0 %"),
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
    // Counting positions as items gives a rate per position, which stays level between the two
    // sizes if the time grows linearly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Preflight)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_XRechnung(benchmark::State &state) {
    InvoiceFields invoice = invoice_with(static_cast<int>(state.range(0)));
    const std::pair<const char *, const char *> public_buyer[] = {
        {"buyer_reference", "04011000-1234512345-06"},
        {"seller_contact", "Erika Muster"},
        {"seller_phone", "030 123456"},
        {"seller_email", "buero@muster-gmbh.de"},
        {"seller_endpoint", "buero@muster-gmbh.de"},
        {"seller_iban", "DE02120300000000202051"},
    };
    // These entries are appended without a search for an existing key.
    for (const auto &[key, value] : public_buyer) {
        invoice.fields.emplace_back(QString::fromLatin1(key), QString::fromUtf8(value));
    }
    invoice = with(std::move(invoice), {{"buyer_endpoint", "rechnung@musterstadt.de"}});
    invoice.endpoint_scheme_index = 1;
    for (auto _ : state) {
        // Validation runs again in each iteration and its result feeds the XML step, so the
        // measured time covers both.
        benchmark::DoNotOptimize(tarvello::zugferd_export::checked_cii_xml(
            tarvello::zugferd_export::validate_xrechnung_data(invoice)));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// From 10 to 1,000 positions, linear growth means at most about a hundredfold time.
BENCHMARK(BM_XRechnung)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// The plain main suffices here: neither case opens a window, so no QApplication is created.
BENCHMARK_MAIN();
