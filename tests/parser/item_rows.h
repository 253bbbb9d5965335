// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tarvello/parser/extraction.h"

#include <QStringList>

namespace tarvello::parser {

// position | quantity | unit | description | unit price | line total | kind
inline QString row(const InvoiceItem &item) {
    return QStringList{item.position,   item.quantity,   item.unit, item.description,
                       item.unit_price, item.line_total, item.kind}
        .join(QLatin1Char('|'));
}

inline QStringList rows(const QList<InvoiceItem> &items) {
    QStringList result;
    for (const InvoiceItem &item : items) {
        result.append(row(item));
    }
    return result;
}

}  // namespace tarvello::parser
