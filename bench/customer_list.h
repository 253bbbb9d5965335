// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The customer list the benchmarks store: every record with a two-line name
// and address, as real customers have.

#include "tarvello/store/record_json.h"

namespace tarvello::bench {

inline RecordList customers(int count) {
    RecordList records;
    for (int i = 0; i < count; ++i) {
        records.push_back(Record{{
            {QStringLiteral("name"), QStringLiteral("Bäckerei Müller %1\nFiliale Süd").arg(i)},
            {QStringLiteral("address"), QStringLiteral("Hauptstraße %1\n50667 Köln").arg(i)},
            {QStringLiteral("tax"), QStringLiteral("214/5678/%1").arg(i)},
            {QStringLiteral("vat_id"), QStringLiteral("DE%1").arg(100000000 + i)},
            {QStringLiteral("email"), QStringLiteral("kunde%1@example.de").arg(i)},
            {QStringLiteral("payment"), QStringLiteral("14 Tage netto")},
        }});
    }
    return records;
}

}  // namespace tarvello::bench
