// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Reading and writing German amount texts: the exact path (_to_decimal + _money)
// against QLocale's floating-point path over the same million texts.
#include "tarvello/core/german_amount.h"

#include <QLocale>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Built on the first call, which both benchmarks make ahead of their timed loop, and then shared,
// so the two paths read identical texts and neither is charged for making them.
const QStringList &amount_texts() {
    static const QStringList texts = [] {
        // The fixed seed gives the same texts in every run, which keeps results comparable.
        std::mt19937 random(7);
        QStringList list;
        list.reserve(1000000);
        const QLocale german(QLocale::German);
        for (int i = 0; i < 1000000; ++i) {
            // The cast to a signed type comes before the subtraction, so small draws go negative:
            // 0 becomes -5000000 cents, "-50.000,00", and the largest draw, 99999999, becomes
            // "949.999,99".
            const long long cents = static_cast<long long>(random() % 100000000) - 5000000;
            list << german.toString(static_cast<double>(cents) / 100.0, 'f', 2);
        }
        return list;
    }();
    return texts;
}

void BM_ExactToDecimalAndMoney(benchmark::State &state) {
    const QStringList &texts = amount_texts();
    for (auto _ : state) {
        for (const QString &text : texts) {
            const auto value = tarvello::_to_decimal(text);
            // Dereferenced without a check, so each text in the list has to be one _to_decimal can
            // read.
            benchmark::DoNotOptimize(tarvello::_money(*value));
        }
    }
    // Counts amounts, not passes: 3 iterations report 3,000,000 items.
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_QLocaleToDoubleAndToString(benchmark::State &state) {
    const QStringList &texts = amount_texts();
    const QLocale german(QLocale::German);
    for (auto _ : state) {
        for (const QString &text : texts) {
            const double value = german.toDouble(text);
            benchmark::DoNotOptimize(german.toString(value, 'f', 2));
        }
    }
    state.SetItemsProcessed(state.iterations() * texts.size());
}

}  // namespace

BENCHMARK(BM_ExactToDecimalAndMoney)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QLocaleToDoubleAndToString)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
