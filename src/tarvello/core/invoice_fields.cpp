// SPDX-FileCopyrightText: 2026 Quittora contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tarvello/core/invoice_fields.h"

namespace tarvello {

QString InvoiceFields::field(const QString &key) const {
    for (const auto &[name, text] : fields) {
        if (name == key) {
            return text;
        }
    }
    return {};
}

}  // namespace tarvello
